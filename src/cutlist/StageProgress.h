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

// Phase texts in list 131.
namespace PhaseText {
constexpr int32_t MergingIndividual = 4;
constexpr int32_t SortingIndividual = 5;
constexpr int32_t CompressingIndividual = 6;
constexpr int32_t MergingComplex = 7;
constexpr int32_t SortingComplex = 8;
constexpr int32_t CompressingComplex = 9;
} // namespace PhaseText

} // namespace Cutlist
