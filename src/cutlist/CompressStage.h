// Merging groups whose keys are equal, shared by piece and complex groups.
#pragma once

#include "cutlist/HashChains.h"
#include "cutlist/OwnedPointers.h"
#include "cutlist/PlacementManager.h"
#include "cutlist/StageProgress.h"

#include <cstdint>
#include <vector>

namespace Cutlist {

// For b = 1 to n - 1 (the outer steps) and each later i, in order: when
// neither was merged away and equal(key of b, key of i) holds, merge(b, i)
// moves i into b and i is dropped. Only groups whose keys share a hash are
// compared. Dropped groups are removed at the end, from the highest position
// down; the others keep their order.
template <typename Group, typename HashOf, typename Equal, typename Merge>
bool CompressGroups(OwnedPointers<Group>& groups, StageProgress* progress, int32_t phaseText,
                    HashOf hashOf, Equal equal, Merge merge) {
    const uint32_t n = groups.GetItemCount();
    if (progress != nullptr)
        progress->StartPhase(phaseText, static_cast<int32_t>(n));

    // Positions of each hash in order.
    HashChains buckets(n);
    for (uint32_t i = 0; i < n; ++i)
        buckets.Append(hashOf(*groups[i]), i);

    std::vector<char> dropped(n, 0);
    GS::VAArray<int32_t> droppedPositions(50);
    for (uint32_t b = 0; b + 1 < n; ++b) {
        if (progress != nullptr && !progress->Step(static_cast<int32_t>(b + 1)))
            return false;
        if (dropped[b])
            continue;
        for (uint32_t i = buckets.Next(b); i != HashChains::End; i = buckets.Next(i)) {
            if (dropped[i] || !equal(*groups[b], *groups[i]))
                continue;
            merge(*groups[b], *groups[i]);
            dropped[i] = 1;
            droppedPositions.Push(static_cast<int32_t>(i));
        }
    }

    // From the highest position down, so that those still to be removed stay
    // valid.
    SortIndicesDescending(droppedPositions);
    groups.RemoveDescending(droppedPositions);
    return true;
}

} // namespace Cutlist
