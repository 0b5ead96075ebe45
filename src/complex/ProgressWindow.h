// The host's process window of one phase: opened in the constructor, closed
// in the destructor, so every way out closes it. A window the host did not
// open gets no phase, value or close, a phase it refused no values; one it did
// not close is closed before the next one opens (the cutting list's too).
#pragma once

#include <cstdint>

class ProgressWindow {
  public:
    // title is an 8-bit text.
    explicit ProgressWindow(const char* title);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void StartPhase(const char* name, int32_t maxValue);
    void SetValue(int32_t value);
    // False while no window is open.
    bool Cancelled();

  private:
    bool open_ = false;
    bool phaseShown_ = false; // the host took the phase: values go to it
};
