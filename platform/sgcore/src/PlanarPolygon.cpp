/*
 * Turns raw outline and hole loops into a PlanarPolygon. Repeated points are dropped first, and
 * the normal comes from the outline's area vector. Holes are turned to run against the outline.
 * Every point's distance from the plane through the outline's first point is measured, and the
 * polygon is rejected if any point lies too far away.
 */
#include "PlanarPolygon.h"

#include "sgCore.h"

#include <algorithm>
#include <cmath>

namespace sgkernel {

gp_XYZ LoopAreaVector(const Loop& loop) {
    gp_XYZ sum(0.0, 0.0, 0.0);
    // Fewer than three points gives the zero vector, which MakePlanarPolygon rejects as
    // degenerate.
    if (loop.size() < 3)
        return sum;
    const gp_XYZ o = loop[0].XYZ();
    for (std::size_t i = 1; i + 1 < loop.size(); ++i)
        sum += (loop[i].XYZ() - o).Crossed(loop[i + 1].XYZ() - o);
    return sum;
}

// Example: A, A', B, A with A' within kJoinTolerance of A becomes A, B, A, and the trailing A then
// goes against the front.
void RemoveRepeatedPoints(Loop& loop) {
    // In place: each point is measured against the last one kept.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < loop.size(); ++i)
        if (kept == 0 || loop[kept - 1].Distance(loop[i]) >= kJoinTolerance)
            loop[kept++] = loop[i];
    loop.resize(kept);
    // The size check keeps at least one point.
    while (loop.size() > 1 && loop.back().Distance(loop.front()) < kJoinTolerance)
        loop.pop_back();
}

namespace {

bool AllFinite(const Loop& loop) {
    return std::all_of(loop.begin(), loop.end(), [](const gp_Pnt& p) {
        return std::isfinite(p.X()) && std::isfinite(p.Y()) && std::isfinite(p.Z());
    });
}

} // namespace

int MakePlanarPolygon(Loop outline, std::vector<Loop> holes, PlanarPolygon& out) {
    if (!AllFinite(outline))
        return SG_ER_BAD_ARGUMENT;
    RemoveRepeatedPoints(outline);
    const gp_XYZ area = LoopAreaVector(outline);
    const double twiceArea = area.Modulus();
    // Comparing against the tolerance squared matches an area, and the negated comparison also
    // rejects a NaN modulus.
    if (outline.size() < 3 || !(twiceArea > kJoinTolerance * kJoinTolerance))
        return SG_ER_DEGENERATE;
    // The normal follows the outline's running direction, so the outline is counter-clockwise
    // about it.
    const gp_Dir normal(area);
    const gp_XYZ origin = outline[0].XYZ();

    double deviation = 0.0;
    auto measure = [&](const Loop& loop) {
        for (const gp_Pnt& p : loop)
            deviation = std::max(deviation, std::abs((p.XYZ() - origin).Dot(normal.XYZ())));
    };
    measure(outline);

    PlanarPolygon poly;
    poly.loops.reserve(1 + holes.size());
    poly.loops.push_back(std::move(outline));
    for (Loop& hole : holes) {
        if (!AllFinite(hole))
            return SG_ER_BAD_ARGUMENT;
        RemoveRepeatedPoints(hole);
        const gp_XYZ holeArea = LoopAreaVector(hole);
        if (hole.size() < 3 || !(holeArea.Modulus() > kJoinTolerance * kJoinTolerance))
            return SG_ER_DEGENERATE;
        measure(hole);
        // A hole that runs the same way as the outline is reversed, so it runs clockwise about the
        // normal.
        if (holeArea.Dot(normal.XYZ()) > 0.0)
            std::reverse(hole.begin(), hole.end());
        poly.loops.push_back(std::move(hole));
    }
    // Planarity is checked only after every hole, so bad-argument and degenerate errors from holes
    // come first.
    if (deviation > kPlanarTolerance)
        return SG_ER_NOT_PLANAR;
    poly.normal = normal;
    poly.deviation = deviation;
    // On every failure path out is left untouched.
    out = std::move(poly);
    return SG_ER_SUCCESS;
}

} // namespace sgkernel
