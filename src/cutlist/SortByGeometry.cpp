#include "cutlist/PlacementManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Cutlist {

namespace {

constexpr double GeometryTolerance = 1e-5;

// Whether b belongs before a: data rows in turn, on as many values as a's
// type row counts, the first difference deciding; when all agree, a larger
// first extra value of a. Keys without rows stay where they are.
bool GoesBefore(const IronProperties& b, const IronProperties& a) {
    if (a.typeRows.empty() || a.dataRows.empty() || b.dataRows.empty())
        return false;
    const std::size_t rows = std::min(a.dataRows.size(), b.dataRows.size());
    for (std::size_t k = 0; k < rows; ++k) {
        if (k >= a.typeRows.size() || a.typeRows[k].size() <= TypeCountIndex)
            break;
        const std::vector<double>& ra = a.dataRows[k];
        const std::vector<double>& rb = b.dataRows[k];
        const std::size_t count =
            WholeCount(a.typeRows[k][TypeCountIndex], std::min(ra.size(), rb.size()));
        for (std::size_t c = 0; c < count; ++c)
            if (!(std::fabs(ra[c] - rb[c]) < GeometryTolerance))
                return rb[c] < ra[c];
    }
    if (a.extraRows.empty() || b.extraRows.empty() || a.extraRows[0].empty() ||
        b.extraRows[0].empty())
        return false;
    return a.extraRows[0][0] - b.extraRows[0][0] > GeometryTolerance;
}

} // namespace

// An adjacent-swap sort of few groups (the pieces of one complex element);
// the tolerance makes the order non-transitive, so the passes themselves run.
bool PlacementManager::SortByGeometry(IronGroups& groups) {
    GS::VAArray<IronArrayByProperty*>& order = groups.Order();
    const uint32_t n = order.GetItemCount();
    for (uint32_t pass = 1; pass <= n; ++pass) {
        bool swapped = false;
        for (uint32_t l = 0; l + pass < n; ++l) {
            if (GoesBefore(order[l + 1]->key, order[l]->key)) {
                std::swap(order[l], order[l + 1]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
    return true;
}

bool PlacementManager::RenumberIds(IronGroups& groups) {
    long long concrete = 0;
    for (uint32_t i = 0; i < groups.GetItemCount(); ++i) {
        IronArrayByProperty& group = *groups[i];
        if (group.key.isConcrete) {
            ++concrete;
            CopyIdText(group.id, "0");
        } else {
            CopyIdText(group.id, DecimalText(i + 1 - concrete).c_str());
        }
    }
    return true;
}

} // namespace Cutlist
