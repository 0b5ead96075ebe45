/*
 * Binds the manager's stages to the shared group routines for individual and complex groups. Each
 * stage gets the progress display only when the run is not silent, along with a phase label of its
 * own. The ID helpers simply forward to the shared routines.
 */
#include "cutlist/PlacementManager.h"

#include "RebarionStrings.h"

#include "cutlist/IdOrder.h"
#include "cutlist/IdStages.h"

#include <algorithm>
#include <functional>

namespace Cutlist {

PlacementManager::PlacementManager(uint8_t goOn, StageProgress* progress)
    : goOn(goOn), progress_(progress) {}

bool PlacementManager::MergeIds(IronGroups& groups) {
    return MergeGroupIds(groups, Progress(), Ui::kMergingIndividual);
}

bool PlacementManager::MergeComplexIds(ComplexIronGroups& groups) {
    return MergeGroupIds(groups, Progress(), Ui::kMergingComplex);
}

std::string PlacementManager::NextFreeId(const IronGroups& groups) {
    return NextFreeGroupId(groups);
}

std::string PlacementManager::NextFreeComplexId(const ComplexIronGroups& groups) {
    return NextFreeGroupId(groups);
}

int PlacementManager::CompareIds(const char* a, const char* b) {
    return Cutlist::CompareIds(a, b);
}

bool PlacementManager::SortById(IronGroups& groups) {
    return SortGroupsById(groups, Progress(), Ui::kSortingIndividual);
}

bool PlacementManager::SortComplexById(ComplexIronGroups& groups) {
    return SortGroupsById(groups, Progress(), Ui::kSortingComplex);
}

// Sorts the indices largest first with std::greater, so {2, 7, 4} becomes {7, 4, 2}; there is no
// failing case, hence the constant true.
bool SortIndicesDescending(GS::VAArray<int32_t>& indices) {
    std::sort(indices.begin(), indices.end(), std::greater<int32_t>());
    return true;
}

} // namespace Cutlist
