// The host's process window behind the pipeline's stages, and the window
// itself for the length of a command. Phases, values and cancel checks go to
// the host only while a window is open; without one the stages run uncancelled.
#pragma once

#include "cutlist/StageProgress.h"

#include <cstdint>

namespace Cutlist {

class HostStageProgress : public StageProgress {
  public:
    // Starts a phase named by string phaseText of list 131 ('SPRP').
    void StartPhase(int32_t phaseText, int32_t maximum) override;
    // A phase whose maximum may ask for a percent display.
    void StartPhase(int32_t phaseText, int32_t maximum, bool showPercent);
    // 'SPRV' value, then 'CANC'; a cancel closes the window ('CPWD').
    bool Step(int32_t value) override;
    // 'SPRV' value only.
    void Show(int32_t value);

  private:
    int32_t phase_ = 0;
};

// Whether a process window of ours is open.
bool ProcessWindowOpen();
// Closes the open process window, if any ('CPWD').
void CloseProcessWindow();
// Opens a process window ('IPWD') after closing one left open; false when the
// host opened none or the window left open still stays (never one over another).
bool OpenProcessWindow(const char* title8, int32_t phases);

// Opens the process window with a title from list 131 and closes it on
// every way out. A window left open by a close the host refused is closed
// first; when it still stays open, it serves this command too.
class ProcessWindowScope {
  public:
    ProcessWindowScope(int32_t titleText, int32_t phases);
    ~ProcessWindowScope();
    ProcessWindowScope(const ProcessWindowScope&) = delete;
    ProcessWindowScope& operator=(const ProcessWindowScope&) = delete;
};

} // namespace Cutlist
