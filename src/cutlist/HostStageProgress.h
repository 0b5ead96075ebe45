// The host's process window behind the pipeline's stages, and the window
// itself for the length of a command.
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

// Opens the process window with a title from list 131 and closes it on
// every way out.
class ProcessWindowScope {
  public:
    ProcessWindowScope(int32_t titleText, int32_t phases);
    ~ProcessWindowScope();
    ProcessWindowScope(const ProcessWindowScope&) = delete;
    ProcessWindowScope& operator=(const ProcessWindowScope&) = delete;
};

} // namespace Cutlist
