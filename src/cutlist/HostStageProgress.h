// The pipeline's stages shown in the host's process window that is open now.
// Phases, values and cancel checks go to the host only while a window is
// open; without one the stages run uncancelled.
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

} // namespace Cutlist
