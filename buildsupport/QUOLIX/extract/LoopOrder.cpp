/*
 * Rotates each closed loop to start at its lowest point, comparing x, then y, then z with a 1e-9
 * tolerance, then stably sorts the loops by those start points.
 */
#include "LoopOrder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSameCoordinate = 1e-9;

// -1, 0 or 1 as a lies below, level with or above b.
int Compare(double a, double b) {
    if (std::fabs(a - b) < kSameCoordinate)
        return 0;
    return a < b ? -1 : 1;
}

void StartAtLowest(Loop& loop) {
    if (loop.size() < 2)
        return;
    // The closing duplicate is dropped before rotating so it is not counted twice, then the loop
    // is closed again with the new first point.
    loop.pop_back();
    const auto lowest = std::min_element(loop.begin(), loop.end(), PointBefore);
    std::rotate(loop.begin(), lowest, loop.end());
    loop.push_back(loop.front());
}

} // namespace

bool PointBefore(const SG_POINT& a, const SG_POINT& b) {
    if (const int c = Compare(a.x, b.x))
        return c < 0;
    if (const int c = Compare(a.y, b.y))
        return c < 0;
    return Compare(a.z, b.z) < 0;
}

void PutLoopsInOrder(std::vector<Loop>& loops) {
    for (Loop& loop : loops)
        StartAtLowest(loop);
    std::stable_sort(loops.begin(), loops.end(), [](const Loop& a, const Loop& b) {
        // Empty loops sort after non-empty ones and keep their order among themselves.
        if (a.empty() || b.empty())
            return !a.empty() && b.empty();
        return PointBefore(a.front(), b.front());
    });
}
