// The host's process window ('IPWD' ... 'CPWD'). One is open at a time, and
// its open state is shared: every owner, and the stages that show their
// progress in whichever window is open, see the same one. Phases, values and
// cancel checks go to the host only while a window is open, values only to a
// phase the host took; a close goes only to an open window, once. A window
// whose close the host refused is closed before the next one opens; when it
// still stays, no new one opens over it.
#pragma once

#include <cstdint>

class ProcessWindow {
  public:
    // What an owner does with a window left open that it could not close.
    enum class LeftOpen {
        Ignore, // it owns no window: no phases, values, cancel checks or close
        Serve,  // the left window serves it, and it closes that one on its way out
    };

    // Opens a window of `phases` phases titled title8 (an 8-bit text).
    ProcessWindow(const char* title8, int32_t phases, LeftOpen leftOpen = LeftOpen::Ignore);
    // Closes its window if it is still open.
    ~ProcessWindow();
    ProcessWindow(const ProcessWindow&) = delete;
    ProcessWindow& operator=(const ProcessWindow&) = delete;

    // Whether its window is open.
    bool IsOpen() const;
    // Starts phase number `phase` named name8 ('SPRP').
    void StartPhase(int32_t phase, const char* name8, int32_t maxValue, bool showPercent = false);
    // Sets the phase's value ('SPRV').
    void SetValue(int32_t value);
    // Moves the phase's value on by step ('IPRV').
    void Increment(int32_t step);
    // Whether the user asked to cancel ('CANC'); false while it owns no open window.
    bool Cancelled();

    // The window open now, whoever opened it.
    static bool AnyOpen();
    static void StartPhaseOfOpen(int32_t phase, const char* name8, int32_t maxValue,
                                 bool showPercent);
    static void SetValueOfOpen(int32_t value);
    static bool OpenCancelled();
    // Closes the open window, if any ('CPWD'); it stays open when the host refuses.
    static void CloseOpen();

  private:
    bool owns_ = false;
};
