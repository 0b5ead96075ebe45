#include "MeshTriangle.h"

#include <cfloat>
#include <cmath>

namespace {

double g_pointTolerance = 0.001;
double g_edgeTolerance = 1e-7;

constexpr double kNormalSnap = 1e-5;

} // namespace

MeshTriangle::MeshTriangle(const SG_POINT& a, const SG_POINT& b, const SG_POINT& c)
    : p0(c), p1(b), p2(a) {}

SG_POINT TriangleNormal(const MeshTriangle& triangle) {
    SG_POINT n =
        sgSpaceMath::VectorsVectorMult(triangle.p1 - triangle.p0, triangle.p2 - triangle.p0);
    sgSpaceMath::NormalVector(n);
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

void UpdateMeshTolerance(const std::vector<MeshTriangle>& triangles) {
    double shortest = DBL_MAX;
    for (const MeshTriangle& t : triangles) {
        for (double d :
             {sgSpaceMath::PointsDistance(t.p0, t.p1), sgSpaceMath::PointsDistance(t.p1, t.p2),
              sgSpaceMath::PointsDistance(t.p2, t.p0)})
            if (d < shortest)
                shortest = d;
    }
    const double tolerance = shortest * 0.5 - DBL_EPSILON;
    g_pointTolerance = tolerance;
    g_edgeTolerance = tolerance;
}

bool PointsCoincide(const SG_POINT& p, const SG_POINT& q) {
    return sgSpaceMath::PointsDistance(p, q) < g_pointTolerance;
}

void ClearTriangleVisited(std::vector<MeshTriangle>& triangles) {
    for (MeshTriangle& t : triangles)
        t.visited = false;
}
