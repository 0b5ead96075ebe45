/*
 * Checks a wall's shape and turns it into a plan frame: a reference line that is the straight
 * chord from begin to end or a circular arc through both, plus the two long faces as linear
 * functions of height. WallOffsetFromOutside places the reference line relative to the outside
 * face. The constructor uses that offset, the slant angles and the flip flag to set each face's
 * base offset and lean, then derives the arc's centre, radius and start angle. FaceOffset, At,
 * Tangent and RadiusAt only read those fields, so all checking happens once, at construction.
 */
#include "model/WallFrame.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace hostsim {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Validation failures here raise std::invalid_argument with a "wall: " prefix.
void Require(bool ok, const char* what) {
    if (!ok)
        throw std::invalid_argument(std::string("wall: ") + what);
}

bool Finite(const API_Coord& c) {
    return std::isfinite(c.x) && std::isfinite(c.y);
}

} // namespace

double WallOffsetFromOutside(const WallShape& wall) {
    Require(std::isfinite(wall.thickness) && wall.thickness > 0, "thickness must be positive");
    Require(std::isfinite(wall.slantAlpha) && wall.slantAlpha > 0 && wall.slantAlpha < kPi,
            "slantAlpha must lie between 0 and pi");
    Require(std::isfinite(wall.coreOffset) && std::isfinite(wall.coreThickness) &&
                wall.coreOffset >= 0 && wall.coreThickness >= 0 &&
                wall.coreOffset + wall.coreThickness <= wall.thickness + 1e-12,
            "the core must lie within the thickness");
    const double k = std::sin(wall.slantAlpha); // widths square to the face, offsets level
    // A core thickness of 0 means no core, so the core cases then measure from the outside face
    // across the whole thickness.
    const double core = wall.coreThickness > 0 ? wall.coreThickness : wall.thickness;
    const double coreStart = wall.coreThickness > 0 ? wall.coreOffset : 0.0;
    switch (wall.refLineLocation) {
    // 0 keeps the reference line on the outside face; 1 takes the custom offset as given, without
    // dividing by k.
    case 0:
        return 0.0;
    case 1:
        Require(std::isfinite(wall.refLineOffset), "refLineOffset must be finite");
        return wall.refLineOffset;
    case 2:
        return wall.thickness / k;
    case 3:
        return coreStart / k;
    case 4:
        return (coreStart + core / 2) / k;
    case 5:
        return (coreStart + core) / k;
    default:
        throw std::invalid_argument("wall: refLineLocation must be 0 to 5");
    }
}

WallFrame::WallFrame(const WallShape& wall)
    : begin_(wall.begin), arcAngle_(wall.arcAngle), flipped_(wall.flipped) {
    Require(Finite(wall.begin) && Finite(wall.end), "begin and end must be finite");
    Require(std::isfinite(wall.arcAngle) && std::fabs(wall.arcAngle) < 2 * kPi,
            "arcAngle must be finite and less than a full turn");
    Require(std::isfinite(wall.slantBeta) && wall.slantBeta > 0 && wall.slantBeta < kPi,
            "slantBeta must lie between 0 and pi");
    const double f = WallOffsetFromOutside(wall);
    const double dx = wall.end.x - wall.begin.x, dy = wall.end.y - wall.begin.y;
    const double chord = std::hypot(dx, dy);
    Require(chord > 1e-9, "begin and end must differ");
    dir_ = {dx / chord, dy / chord};

    // Faces of a wall that is not flipped; a flipped one is mirrored.
    const double m = flipped_ ? -1.0 : 1.0;
    // m = -1 for a flipped wall mirrors the outside face onto the right (positive u), matching
    // FaceOffset's swap of sides. A lean is the change of u per unit height, practically zero at a
    // slant of pi/2.
    outside0_ = -f * m;
    outsideLean_ = -m / std::tan(wall.slantAlpha);
    // The inside face lies the level thickness (thickness / sin alpha) beyond the outside face,
    // then measured from the reference line.
    inside0_ = (wall.thickness / std::sin(wall.slantAlpha) - f) * m;
    insideLean_ = -m / std::tan(wall.slantBeta);

    curved_ = wall.arcAngle != 0.0;
    if (!curved_) {
        length_ = chord;
        return;
    }
    sign_ = wall.arcAngle > 0 ? 1.0 : -1.0;
    const double half = wall.arcAngle / 2;
    // From chord = 2 r |sin(a/2)|. For a half turn (a = pi) r is half the chord and the centre is
    // the chord's midpoint, since cot(pi/2) = 0.
    radius_ = chord / (2 * std::fabs(std::sin(half)));
    // The centre lies left of the chord for a positive angle.
    const double k = std::cos(half) / std::sin(half) / 2; // cot(a/2)/2
    // The midpoint moves along the chord's left normal (-dy, dx) by chord * cot(a/2) / 2; beyond a
    // half turn the cotangent is negative and the centre crosses to the right.
    centre_ = {(wall.begin.x + wall.end.x) / 2 - dy * k, (wall.begin.y + wall.end.y) / 2 + dx * k};
    beginAngle_ = std::atan2(wall.begin.y - centre_.y, wall.begin.x - centre_.x);
    // The arc length of the reference line, not the chord.
    length_ = radius_ * std::fabs(wall.arcAngle);
    // Catches a radius or centre that overflows to infinity when sin(a/2) is vanishingly small.
    Require(std::isfinite(radius_) && std::isfinite(centre_.x) && std::isfinite(centre_.y),
            "arcAngle too small for the wall's length");
}

double WallFrame::FaceOffset(WallSide side, double z) const {
    // Unflipped, the left side is the outside face; flipping swaps the sides.
    const bool outside = (side == WallSide::Left) != flipped_;
    return outside ? outside0_ + z * outsideLean_ : inside0_ + z * insideLean_;
}

double WallFrame::RadiusAt(double u) const {
    // For a positive angle the centre is on the left, so moving right (u > 0) grows the radius;
    // for a negative angle it shrinks it.
    return radius_ + sign_ * u;
}

API_Coord WallFrame::At(double s, double u) const {
    // (dir.y, -dir.x) is the right-hand normal, so a positive u lands right of the line.
    if (!curved_)
        return {begin_.x + dir_.x * s + dir_.y * u, begin_.y + dir_.y * s - dir_.x * u};
    // s is arc length on the reference line, so it becomes an angle through the reference radius;
    // u changes only the radius.
    const double angle = beginAngle_ + sign_ * s / radius_;
    const double r = RadiusAt(u);
    return {centre_.x + r * std::cos(angle), centre_.y + r * std::sin(angle)};
}

API_Coord WallFrame::Tangent(double s) const {
    if (!curved_)
        return dir_;
    const double angle = beginAngle_ + sign_ * s / radius_;
    // Direction of the polar point's derivative, counter-clockwise for a positive angle and
    // clockwise otherwise; already unit length.
    return {-sign_ * std::sin(angle), sign_ * std::cos(angle)};
}

} // namespace hostsim
