// The ID stages shared by piece groups and complex groups: both have an id.
#pragma once

#include "cutlist/FreeIds.h"
#include "cutlist/IdOrder.h"
#include "cutlist/IdText.h"
#include "cutlist/OwnedPointers.h"
#include "cutlist/StageProgress.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Cutlist {

template <typename Group> FreeIdFinder FreeIdsOf(const OwnedPointers<Group>& groups) {
    FreeIdFinder finder;
    for (const Group* group : groups)
        finder.Take(group->id);
    return finder;
}

template <typename Group> std::string NextFreeGroupId(const OwnedPointers<Group>& groups) {
    return FreeIdsOf(groups).Next();
}

// Of several groups with one ID the first keeps it; each later one gets the
// smallest free number, taken in the order of (position of the first group
// of its ID, own position). The outer steps are the positions 1 to n - 1.
template <typename Group>
bool MergeGroupIds(OwnedPointers<Group>& groups, StageProgress* progress, int32_t phaseText) {
    const uint32_t n = groups.GetItemCount();
    if (progress != nullptr)
        progress->StartPhase(phaseText, static_cast<int32_t>(n));

    // (first position of the ID, position) of every repeat.
    std::vector<std::pair<uint32_t, uint32_t>> repeats;
    {
        std::unordered_map<std::string_view, uint32_t> firstOf;
        firstOf.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            const auto found = firstOf.emplace(groups[i]->id, i);
            if (!found.second)
                repeats.emplace_back(found.first->second, i);
        }
    }
    std::stable_sort(repeats.begin(), repeats.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });

    FreeIdFinder freeIds = FreeIdsOf(groups);
    std::size_t next = 0;
    for (uint32_t a = 0; a + 1 < n; ++a) {
        if (progress != nullptr && !progress->Step(static_cast<int32_t>(a + 1)))
            return false;
        for (; next < repeats.size() && repeats[next].first == a; ++next) {
            const std::string id = freeIds.Next();
            freeIds.Take(id);
            CopyIdText(groups[repeats[next].second]->id, id.c_str());
        }
    }
    return true;
}

// Ascending CompareIds order, equal IDs keeping their order: what the
// adjacent-swap sort of n passes gives. A stable sort gives the same wherever
// the IDs are ordered consistently; otherwise the passes themselves run,
// stopping after the first pass that swaps nothing.
template <typename Group>
bool SortGroupsById(OwnedPointers<Group>& groups, StageProgress* progress, int32_t phaseText) {
    const uint32_t n = groups.GetItemCount();
    if (progress != nullptr)
        progress->StartPhase(phaseText, static_cast<int32_t>(n));
    if (n == 0)
        return true;
    if (progress != nullptr && !progress->Step(1))
        return false;

    GS::VAArray<Group*>& order = groups.Order();
    std::vector<std::string_view> ids;
    ids.reserve(n);
    for (const Group* group : order)
        ids.emplace_back(group->id);
    if (IdOrderIsConsistent(ids)) {
        std::stable_sort(order.begin(), order.end(), [](const Group* x, const Group* y) {
            return CompareIds(x->id, y->id) < 0;
        });
        return progress == nullptr || n == 1 || progress->Step(static_cast<int32_t>(n));
    }

    for (uint32_t pass = 1; pass <= n; ++pass) {
        if (pass > 1 && progress != nullptr && !progress->Step(static_cast<int32_t>(pass)))
            return false;
        bool swapped = false;
        for (uint32_t i = 1; i + pass <= n; ++i) {
            if (CompareIds(order[i - 1]->id, order[i]->id) > 0) {
                std::swap(order[i - 1], order[i]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
    return true;
}

} // namespace Cutlist
