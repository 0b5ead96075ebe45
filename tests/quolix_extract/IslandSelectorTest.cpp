#include "IslandSelector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kDeg = 3.141592653589793 / 180.0;

// One island of one triangle with the given normal and corners.
struct OneIsland {
    std::vector<MeshTriangle> triangles;
    Island island;
    OneIsland(SG_POINT normal, SG_POINT a = {}, SG_POINT b = {}, SG_POINT c = {}) {
        MeshTriangle t;
        t.p0 = a;
        t.p1 = b;
        t.p2 = c;
        t.normal = normal;
        t.faceNormal = normal;
        triangles.push_back(t);
        island.triangles.push_back(0);
    }
};

TEST(SimpleNormalSelector, TakesTheOppositeDirectionUnlessInternal) {
    struct Case {
        SG_POINT direction;
        bool internal;
        SG_POINT normal;
        bool accepted;
    };
    const Case cases[] = {
        {{0, 0, 1}, false, {0, 0, -1}, true},
        {{0, 0, 1}, false, {0, 0, 1}, false},
        {{0, 0, 1}, true, {0, 0, 1}, true},
        {{0, 0, 5}, true, {0, 0, 1}, true},    // the direction is normalised
        {{0, 2, 0}, false, {0, -3, 0}, true},  // and so is the island's normal
        {{0, 0, 1}, true, {0, 8e-6, 1}, true}, // within 1e-5
        {{0, 0, 1}, true, {0, 2e-5, 1}, false},
    };
    for (const Case& c : cases) {
        const SimpleNormalSelector selector(c.direction, c.internal);
        OneIsland one(c.normal);
        EXPECT_EQ(selector.Select(one.triangles, one.island), c.accepted)
            << c.normal.x << " " << c.normal.y << " " << c.normal.z;
    }
}

TEST(SimpleNormalSelector, RejectsAnEmptyIsland) {
    const SimpleNormalSelector selector({0, 0, 1}, true);
    EXPECT_FALSE(selector.Select({}, Island{}));
}

// A vertical face centred at angle 0 on radius 5 about the origin, its normal
// turned by turn degrees from the outward radial direction.
bool CylinderAccepts(double turnDeg, bool internal, double nz = 0.0) {
    const double t = turnDeg * kDeg;
    OneIsland one({std::cos(t), std::sin(t), nz}, {5, -1, 0}, {5, 1, 0}, {5, 0, 3});
    const CylindricalSelector selector({0, 0, 0}, internal);
    return selector.Select(one.triangles, one.island);
}

TEST(CylindricalSelector, AcceptsFacesAlongTheRadiusOnly) {
    struct Case {
        double turn;
        bool accepted;
    };
    // Past 90 degrees a face looks sideways or back: window reveals (97 and
    // 109 degrees) and inward mitred ends (96 degrees) are no layer faces.
    const Case cases[] = {{0, true},    {30, true},    {80, true},    {89.4, true}, {89.6, false},
                          {90, false},  {90.4, false}, {90.6, false}, {96, false},  {97, false},
                          {100, false}, {109, false},  {119, false},  {121, false}, {180, false},
                          {-45, true},  {-89.4, true}, {-90, false},  {-97, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CylinderAccepts(c.turn, false), c.accepted) << c.turn;
}

TEST(CylindricalSelector, InternalLooksTowardsTheCentre) {
    EXPECT_FALSE(CylinderAccepts(0, true));
    EXPECT_TRUE(CylinderAccepts(180, true));
}

TEST(CylindricalSelector, RejectsFacesThatAreNotVertical) {
    EXPECT_FALSE(CylinderAccepts(0, false, 2e-5));
    EXPECT_FALSE(CylinderAccepts(0, false, -1.0));
}

TEST(CylindricalSelector, SineRoundedAboveOneIsNotUndefined) {
    // r and n square to each other with components whose cross product
    // rounds to a length just above 1: rejected as a radial end face.
    const double c = std::cos(0.3), s = std::sin(0.3);
    OneIsland one({-s, c, 0}, {5 * c, 5 * s, 0}, {5 * c, 5 * s, 0}, {5 * c, 5 * s, 1});
    const CylindricalSelector selector({0, 0, 0}, false);
    EXPECT_FALSE(selector.Select(one.triangles, one.island));
}

// A selector the extraction does not know: every normal may be taken.
class EveryIsland : public IslandSelector {
  public:
    bool Select(const std::vector<MeshTriangle>&, const Island&) const override { return true; }
};

TEST(CandidateNormals, FarOnlyBeyondTheMarginOfTheSelector) {
    const SimpleNormalSelector down({0, 0, 1}, false);
    const CylindricalSelector around({0, 0, 0}, false);
    const EveryIsland every;
    const double nan = std::nan("");
    const struct {
        const char* name;
        const IslandSelector* selector;
        SG_POINT normal;
        bool candidate;
    } cases[] = {
        {"simple: its direction", &down, {0, 0, -1}, true},
        {"simple: within the margin", &down, {0.009, 0, -1}, true},
        {"simple: at the margin", &down, {0.01, 0, -1}, true},
        {"simple: beyond the margin", &down, {0.011, 0, -1}, false},
        {"simple: the other way", &down, {0, 0, 1}, false},
        {"simple: no number", &down, {nan, 0, -1}, true},
        {"cylinder: vertical", &around, {1, 0, 0}, true},
        {"cylinder: at the margin", &around, {1, 0, -0.01}, true},
        {"cylinder: beyond the margin", &around, {1, 0, 0.011}, false},
        {"cylinder: no number", &around, {1, 0, nan}, true},
        {"unknown selector", &every, {0, 0, 1}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.candidate, MayBeSelected(*c.selector, c.normal)) << c.name;
        EXPECT_EQ(c.candidate, CandidateNormals(*c.selector)(c.normal)) << c.name;
    }
}

} // namespace
