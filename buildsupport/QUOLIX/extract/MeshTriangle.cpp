/*
 * Keeps the mesh-wide point and edge tolerances as file-level state. UpdateMeshTolerance and
 * UpdateMeshToleranceFromCorners reset both to just under half the shortest triangle side. It also
 * computes unit triangle normals, snapping tiny components to zero. PointsCoincide and the edge
 * readers depend on an update having run first.
 */
#include "MeshTriangle.h"

#include <cfloat>
#include <cmath>
#include <cstddef>

namespace {

double g_pointTolerance = 0.001;
double g_edgeTolerance = 1e-7;

constexpr double kNormalSnap = 1e-5;

} // namespace

MeshTriangle::MeshTriangle(const SG_POINT& a, const SG_POINT& b, const SG_POINT& c)
    : p0(c), p1(b), p2(a) {}

SG_POINT TriangleNormal(const MeshTriangle& triangle) {
    return TriangleNormal(triangle.p0, triangle.p1, triangle.p2);
}

SG_POINT TriangleNormal(const SG_POINT& p0, const SG_POINT& p1, const SG_POINT& p2) {
    SG_POINT n = sgSpaceMath::VectorsVectorMult(p1 - p0, p2 - p0);
    sgSpaceMath::NormalVector(n);
    // A component of, say, 3e-6 becomes exactly 0, so normals that are nearly on an axis compare
    // equal.
    for (double* c : {&n.x, &n.y, &n.z})
        if (std::fabs(*c) < kNormalSnap)
            *c = 0.0;
    return n;
}

double PointTolerance() {
    return g_pointTolerance;
}

double EdgeTolerance() {
    return g_edgeTolerance;
}

namespace {

void ShortenTo(double& shortest, const SG_POINT& a, const SG_POINT& b, const SG_POINT& c) {
    for (double d : {sgSpaceMath::PointsDistance(a, b), sgSpaceMath::PointsDistance(b, c),
                     sgSpaceMath::PointsDistance(c, a)})
        if (d < shortest)
            shortest = d;
}

void SetTolerances(double shortest) {
    // With a shortest side of 0.002 the tolerance is just under 0.001, so the two ends of any side
    // never coincide. With no triangles, shortest stays DBL_MAX.
    const double tolerance = shortest * 0.5 - DBL_EPSILON;
    g_pointTolerance = tolerance;
    g_edgeTolerance = tolerance;
}

} // namespace

void UpdateMeshTolerance(const std::vector<MeshTriangle>& triangles) {
    double shortest = DBL_MAX;
    for (const MeshTriangle& t : triangles)
        ShortenTo(shortest, t.p0, t.p1, t.p2);
    SetTolerances(shortest);
}

void UpdateMeshToleranceFromCorners(const std::vector<SG_POINT>& corners) {
    double shortest = DBL_MAX;
    // Trailing corners that do not make a whole triple are skipped.
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
        ShortenTo(shortest, corners[i], corners[i + 1], corners[i + 2]);
    SetTolerances(shortest);
}

bool PointsCoincide(const SG_POINT& p, const SG_POINT& q) {
    return sgSpaceMath::PointsDistance(p, q) < g_pointTolerance;
}

void ClearTriangleVisited(std::vector<MeshTriangle>& triangles) {
    for (MeshTriangle& t : triangles)
        t.visited = false;
}
