// The ID stages shared by piece groups and complex groups: both have an id.
#pragma once

#include "cutlist/FreeIds.h"
#include "cutlist/IdOrder.h"
#include "cutlist/IdText.h"
#include "cutlist/OwnedPointers.h"
#include "cutlist/StageProgress.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Cutlist {

// The first position of each text among texts, in a table of positions
// with open addressing: no allocation per text.
class FirstPositions {
  public:
    explicit FirstPositions(std::size_t count) {
        std::size_t size = 16;
        while (size < 2 * count)
            size *= 2;
        slots_.assign(size, Empty);
    }
    // The first position before i whose text equals texts[i]; i when there is
    // none, and i becomes that text's first position.
    uint32_t FindOrAdd(const std::vector<std::string_view>& texts, uint32_t i) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t s = std::hash<std::string_view>()(texts[i]) & mask;; s = (s + 1) & mask) {
            if (slots_[s] == Empty) {
                slots_[s] = i;
                return i;
            }
            if (texts[slots_[s]] == texts[i])
                return slots_[s];
        }
    }

  private:
    static constexpr uint32_t Empty = UINT32_MAX;
    std::vector<uint32_t> slots_;
};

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
        std::vector<std::string_view> ids;
        ids.reserve(n);
        for (const Group* group : groups)
            ids.emplace_back(group->id);
        FirstPositions firstOf(n);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t first = firstOf.FindOrAdd(ids, i);
            if (first != i)
                repeats.emplace_back(first, i);
        }
    }
    std::stable_sort(repeats.begin(), repeats.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });

    FreeIdFinder freeIds = repeats.empty() ? FreeIdFinder() : FreeIdsOf(groups);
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
// adjacent-swap sort of n passes gives, for IDs in any order. The outer steps
// are the IDs inserted, 1 to n; a cancelled sort leaves the order as it was.
template <typename Group>
bool SortGroupsById(OwnedPointers<Group>& groups, StageProgress* progress, int32_t phaseText) {
    const uint32_t n = groups.GetItemCount();
    if (progress != nullptr)
        progress->StartPhase(phaseText, static_cast<int32_t>(n));

    GS::VAArray<Group*>& order = groups.Order();
    std::vector<std::string_view> ids;
    ids.reserve(n);
    for (const Group* group : order)
        ids.emplace_back(group->id);
    // An insertion takes microseconds: the window is shown about a thousand
    // times, not at every one.
    const uint32_t every = std::max<uint32_t>(1, n / 1000);
    IdInsertionSort sort(ids);
    for (uint32_t k = 1; k <= n; ++k) {
        const bool shown = k == 1 || k == n || k % every == 0;
        if (shown && progress != nullptr && !progress->Step(static_cast<int32_t>(k)))
            return false;
        sort.InsertNext();
    }

    const std::vector<Group*> before(order.begin(), order.end());
    const std::vector<uint32_t> sorted = sort.Order();
    for (uint32_t i = 0; i < n; ++i)
        order[i] = before[sorted[i]];
    return true;
}

} // namespace Cutlist
