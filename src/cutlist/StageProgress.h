// The process window as the pipeline's stages see it. A silent run passes
// none, and then no stage can be cancelled.
#pragma once

#include <cstdint>

namespace Cutlist {

class StageProgress {
  public:
    virtual ~StageProgress() = default;
    // Starts a phase named by string phaseText of list 131, with maximum steps.
    virtual void StartPhase(int32_t phaseText, int32_t maximum) = 0;
    // Shows step value; false when the user cancelled, the window then closed.
    virtual bool Step(int32_t value) = 0;
};

} // namespace Cutlist
