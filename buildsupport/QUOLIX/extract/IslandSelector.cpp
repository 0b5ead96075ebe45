/*
 * Decides which islands are taken, judging by the first triangle's normal. SimpleNormalSelector
 * takes an island whose unit normal is within 1e-5 of a fixed unit direction. CylindricalSelector
 * takes side walls whose normal turns less than 89.5 degrees from the radial direction at the
 * island's xy centroid. CandidateNormals is a looser pre-test of a single normal for the same two
 * kinds, with a 1e-2 margin.
 */
#include "IslandSelector.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSame = 1e-5;
// 89.5 degrees.
constexpr double kSideAngle = 1.562069680534925;
// Far wider than kSame: a coplanar island never drifts this far.
constexpr double kCandidateMargin = 1e-2;

double Length(const SG_POINT& v) {
    return std::sqrt(sgSpaceMath::VectorsScalarMult(v, v));
}

} // namespace

SimpleNormalSelector::SimpleNormalSelector(const SG_POINT& direction, bool internal)
    : direction_(direction) {
    // When not internal, the direction is flipped, so normals facing the opposite way are the ones
    // that match.
    if (!internal)
        direction_ = {-direction_.x, -direction_.y, -direction_.z};
    sgSpaceMath::NormalVector(direction_);
}

bool SimpleNormalSelector::Select(const std::vector<MeshTriangle>& triangles,
                                  const Island& island) const {
    if (island.triangles.empty())
        return false;
    SG_POINT n = triangles[static_cast<std::size_t>(island.triangles.front())].normal;
    sgSpaceMath::NormalVector(n);
    return sgSpaceMath::PointsDistance(n, direction_) < kSame;
}

CylindricalSelector::CylindricalSelector(const SG_POINT& centre, bool internal)
    : centre_(centre), internal_(internal) {}

bool CylindricalSelector::Select(const std::vector<MeshTriangle>& triangles,
                                 const Island& island) const {
    if (island.triangles.empty())
        return false;
    // The xy centroid of all the corners; for example, one triangle with corners (0,0), (3,0) and
    // (0,3) gives (1,1).
    double sx = 0.0, sy = 0.0;
    for (int32_t index : island.triangles) {
        const MeshTriangle& t = triangles[static_cast<std::size_t>(index)];
        sx += t.p0.x + t.p1.x + t.p2.x;
        sy += t.p0.y + t.p1.y + t.p2.y;
    }
    const double corners = 3.0 * static_cast<double>(island.triangles.size());
    const double cx = sx / corners, cy = sy / corners;

    SG_POINT n = triangles[static_cast<std::size_t>(island.triangles.front())].normal;
    sgSpaceMath::NormalVector(n);
    // Only normals with no z part, within 1e-5, count as side walls.
    if (std::fabs(n.z) > kSame)
        return false;

    SG_POINT r{cx - centre_.x, cy - centre_.y, 0.0};
    // Internal turns the radial vector toward the centre instead of away from it.
    if (internal_)
        r = {-r.x, -r.y, -r.z};
    sgSpaceMath::NormalVector(r);
    sgSpaceMath::NormalVector(n);

    // The turn from r to n, 0 to pi: the sine alone cannot tell 80 from 100
    // degrees, so the cosine decides the side.
    const double sine = Length(sgSpaceMath::VectorsVectorMult(r, n));
    const double cosine = sgSpaceMath::VectorsScalarMult(r, n);
    return std::atan2(sine, cosine) < kSideAngle;
}

bool MayBeSelected(const IslandSelector& selector, const SG_POINT& normal) {
    return CandidateNormals(selector)(normal);
}

CandidateNormals::CandidateNormals(const IslandSelector& selector) {
    // A selector of any other type sets no kind here.
    if (const auto* simple = dynamic_cast<const SimpleNormalSelector*>(&selector)) {
        kind_ = Kind::Simple;
        direction_ = simple->Direction();
    } else if (dynamic_cast<const CylindricalSelector*>(&selector)) {
        kind_ = Kind::Cylindrical;
    }
}

bool CandidateNormals::operator()(const SG_POINT& normal) const {
    switch (kind_) {
    case Kind::Simple:
        // The test is written as not-greater, so a NaN distance still counts as a candidate.
        return !(sgSpaceMath::PointsDistance(normal, direction_) > kCandidateMargin);
    case Kind::Cylindrical:
        return !(std::fabs(normal.z) > kCandidateMargin);
    case Kind::Any:
        break;
    }
    return true;
}
