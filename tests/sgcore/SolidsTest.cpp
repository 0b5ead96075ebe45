/*
 * These tests check that the kernel sews polygon faces into solids and sweeps outlines into
 * solids. Each parameterised test runs once per Placement, moving its input through that
 * placement's matrix (via Placed or Transform) before the kernel call. Results are checked against
 * the volumes and areas of the unplaced shapes. Failure cases expect a null object and, where
 * checked, the code from sgGetLastError.
 */
#include "Placement.h"
#include "src/FaceOverlap.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace sgshapes;

namespace {

class SewTest : public ::testing::TestWithParam<Placement> {
  protected:
    // The faces are taken by value, so the caller's list stays unplaced.
    std::vector<Polygon> Placed(std::vector<Polygon> faces) const {
        Transform(faces, GetParam().matrix);
        return faces;
    }
};

TEST_P(SewTest, ClosedBoxIsASolidWithItsVolume) {
    // A 2 x 3 x 4 box has volume 24 and area 2 * (6 + 8 + 12) = 52.
    Owned<sgC3DObject> box = Sew(Placed(BoxFaces({0, 0, 0}, {2, 3, 4})));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetType(), SG_OT_3D);
    EXPECT_NEAR(box->Volume(), 24.0, 1e-6);
    EXPECT_NEAR(box->SurfaceArea(), 52.0, 1e-6);
}

TEST_P(SewTest, FacesInEitherDirectionGiveAnOutwardSolid) {
    std::vector<Polygon> faces = BoxFaces({0, 0, 0}, {2, 3, 4});
    // Reversing faces 0, 2 and 4 (bottom, front, left) makes half the faces run inward. The volume
    // must still come out at +24.
    for (std::size_t i = 0; i < faces.size(); i += 2)
        std::reverse(faces[i][0].begin(), faces[i][0].end());
    Owned<sgC3DObject> box = Sew(Placed(faces));
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->Volume(), 24.0, 1e-6);
}

TEST_P(SewTest, WallWithWindowKeepsItsOpening) {
    // The opening is 2.7 - 1.5 = 1.2 wide and 2.1 - 0.9 = 1.2 high through 0.3, so the volume is
    // 4.5 - 0.432 = 4.068.
    Owned<sgC3DObject> wall = Sew(Placed(WallWithWindowFaces(5, 0.3, 3, 1.5, 0.9, 2.7, 2.1)));
    ASSERT_NE(wall, nullptr);
    EXPECT_NEAR(wall->Volume(), 5 * 0.3 * 3 - 1.2 * 1.2 * 0.3, 1e-6);
}

// An opening that reaches the outline, written as a hole of the full face:
// its reveal on the outline lies on the wall's own face, facing the other
// way. Both must go, and the hole become a notch of the outline.
TEST_P(SewTest, OpeningOnTheOutlineBecomesANotch) {
    const double l = 5, t = 0.3, h = 3;
    const struct {
        const char* name;
        double x0, z0, x1, z1;
        // For the door at the start, its jamb at x = 0 (length 2.1) and its sill at z = 0 (length
        // 1) lie on the outline, giving 1 + 2.1.
        double onOutline; // length of the opening's edges on the outline
    } cases[] = {
        {"door at the start", 0, 0, 1, 2.1, 1 + 2.1}, {"door in the middle", 1.5, 0, 2.5, 2.1, 1},
        {"door at the end", 4, 0, 5, 2.1, 1 + 2.1},   {"door up to the top", 1.5, 0, 2.5, 3, 2},
        {"window up to the top", 1.5, 1, 2.5, 3, 1},  {"window inside", 1.5, 1, 2.5, 2, 0},
    };
    for (const auto& c : cases)
        for (bool turned : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (turned ? ", faces turned" : ""));
            const double w = c.x1 - c.x0, oh = c.z1 - c.z0;
            std::vector<Polygon> faces = WallWithWindowFaces(l, t, h, c.x0, c.z0, c.x1, c.z1);
            // Faces may run either way: the box's six turned, the reveals not.
            for (std::size_t i = 0; turned && i < 6; ++i)
                for (Loop& loop : faces[i])
                    std::reverse(loop.begin(), loop.end());
            Owned<sgC3DObject> wall = Sew(Placed(faces));
            ASSERT_NE(wall, nullptr);
            EXPECT_NEAR(wall->Volume(), (l * h - w * oh) * t, 1e-6);
            // Both long faces, and the sides all round the notched outline.
            const double perimeter = 2 * (l + h) + 2 * (w + oh) - 2 * c.onOutline;
            EXPECT_NEAR(wall->SurfaceArea(), 2 * (l * h - w * oh) + t * perimeter, 1e-6);
        }
}

TEST_P(SewTest, OpenShellIsNone) {
    std::vector<Polygon> faces = BoxFaces({0, 0, 0}, {2, 3, 4});
    // Dropping the right face leaves an open shell.
    faces.pop_back();
    EXPECT_EQ(Sew(Placed(faces)), nullptr);
    EXPECT_EQ(sgGetLastError(), SG_ER_OPEN_SHELL);
}

TEST_P(SewTest, SplitFaceAgainstWholeNeighbourIsSewn) {
    // The front face is split in two; top and bottom keep whole edges there.
    std::vector<Polygon> faces = BoxFaces({0, 0, 0}, {2, 3, 4});
    // The front face is split at x = 1, so bottom and top each meet two faces along one edge, with
    // a vertex at (1, 0, 0) and (1, 0, 4) that they lack.
    faces[2] = {{{0, 0, 0}, {1, 0, 0}, {1, 0, 4}, {0, 0, 4}}};
    faces.push_back({{{1, 0, 0}, {2, 0, 0}, {2, 0, 4}, {1, 0, 4}}});
    Owned<sgC3DObject> box = Sew(Placed(faces));
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->Volume(), 24.0, 1e-6);
}

TEST_P(SewTest, CurvedWallOfFacetsIsOneSolid) {
    const double sweep = M_PI / 2;
    Owned<sgC3DObject> wall = Sew(Placed(CurvedWallFaces(36, sweep, 5.0, 4.7, 3.0)));
    ASSERT_NE(wall, nullptr);
    // Each facet is a chord, so every strip's plan is the difference of two triangles, each of
    // area 0.5 r^2 sin(step), summed over the 36 steps.
    const double sector = 0.5 * 36 * std::sin(sweep / 36) * (5.0 * 5.0 - 4.7 * 4.7);
    EXPECT_NEAR(wall->Volume(), sector * 3.0, 1e-6);
}

// A body whose faces were written twice over covers nothing once: every face
// and its copy go, and the sewing answers none without a face Boolean per
// face (which made such a body cost seconds).
TEST_P(SewTest, FacesWrittenTwiceGoWithoutBooleans) {
    // The copies are appended after all n originals, turned round when reversed is set.
    auto twice = [](std::vector<Polygon> faces, bool reversed) {
        const std::size_t n = faces.size();
        for (std::size_t i = 0; i < n; ++i) {
            Polygon copy = faces[i];
            for (Loop& loop : copy)
                if (reversed)
                    std::reverse(loop.begin(), loop.end());
            faces.push_back(copy);
        }
        return faces;
    };
    const std::vector<Polygon> box = BoxFaces({0, 0, 0}, {2, 3, 4});
    std::vector<Polygon> boxAndTop = box;
    // The last face of BoxFaces is the right face, so only that face appears twice.
    boxAndTop.push_back(box.back());
    const struct {
        const char* name;
        std::vector<Polygon> faces;
    } cases[] = {
        {"box", twice(box, false)},
        {"box, copies turned", twice(box, true)},
        {"box and its last face again", boxAndTop},
        {"wall with a window", twice(WallWithWindowFaces(5, 0.3, 3, 1.5, 0.9, 2.7, 2.1), false)},
        {"wall with a door", twice(WallWithWindowFaces(5, 0.3, 3, 1.5, 0, 2.5, 2.1), true)},
        {"curved wall", twice(CurvedWallFaces(36, M_PI / 2, 5.0, 4.7, 3.0), false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = sgkernel::FaceBooleanCount();
        EXPECT_EQ(Sew(Placed(c.faces)), nullptr);
        // An unchanged count shows that no face Boolean ran while the doubled faces were removed.
        EXPECT_EQ(sgkernel::FaceBooleanCount(), before);
    }
}

TEST_P(SewTest, TwoSeparateBoxesMakeOneObjectWithBothVolumes) {
    std::vector<Polygon> faces = BoxFaces({0, 0, 0}, {1, 1, 1});
    const std::vector<Polygon> second = BoxFaces({3, 0, 0}, {5, 1, 1});
    faces.insert(faces.end(), second.begin(), second.end());
    Owned<sgC3DObject> both = Sew(Placed(faces));
    ASSERT_NE(both, nullptr);
    // The volumes add: 1 for the unit cube plus 2 * 1 * 1 for the second box, which is 3.
    EXPECT_NEAR(both->Volume(), 3.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Placements, SewTest, ::testing::Values(AtOrigin(), TurnedAndFar()),
                         PlacementName);

TEST(SewTest, BadInputIsNone) {
    EXPECT_EQ(sgSurfaces::SewSurfaces(nullptr, 3), nullptr);
    Owned<sgCObject> line(sgCLine::Create(0, 0, 0, 1, 0, 0));
    sgCObject* notFaces[1] = {line.get()};
    // A line is not a face, so sewing it fails with SG_ER_BAD_ARGUMENT.
    EXPECT_EQ(sgSurfaces::SewSurfaces(notFaces, 1), nullptr);
    EXPECT_EQ(sgGetLastError(), SG_ER_BAD_ARGUMENT);
}

class ExtrudeTest : public ::testing::TestWithParam<Placement> {};

TEST_P(ExtrudeTest, SlantedSweepHasBaseTimesHeight) {
    const sgCMatrix& m = GetParam().matrix;
    Loop base{{0, 0, -1}, {2, 0, -1}, {2, 0.5, -1}, {0, 0.5, -1}};
    Transform(base, m);
    SG_POINT vec{0, 0.4, 3};
    // The sweep vector goes through the same matrix as the base, so the slant stays the same
    // relative to the base.
    m.ApplyMatrixToVector({0, 0, 0}, vec);
    Owned<sgC3DObject> band = Extrude(base, vec);
    ASSERT_NE(band, nullptr);
    // The y part of the slant does not change the volume: base area 2 * 0.5 times the height 3
    // across the base plane.
    EXPECT_NEAR(band->Volume(), 2 * 0.5 * 3, 1e-6);
}

TEST_P(ExtrudeTest, ContourWithHoleMakesATube) {
    const sgCMatrix& m = GetParam().matrix;
    Loop outer{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    Loop inner{{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}};
    Transform(outer, m);
    Transform(inner, m);
    SG_POINT vec{0, 0, -2};
    m.ApplyMatrixToVector({0, 0, 0}, vec);
    Owned<sgCContour> o = MakeContour(outer);
    Owned<sgCContour> h = MakeContour(inner);
    const sgCContour* holes[1] = {h.get()};
    Owned<sgC3DObject> tube(sgKinematic::Extrude(*o, holes, 1, vec, true));
    ASSERT_NE(tube, nullptr);
    // The volume is (16 - 4) for the square outline minus the hole, times the sweep length 2.
    EXPECT_NEAR(tube->Volume(), 12 * 2, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Placements, ExtrudeTest, ::testing::Values(AtOrigin(), TurnedAndFar()),
                         PlacementName);

TEST(ExtrudeTest, SweepInThePlaneOrOpenEndsIsNone) {
    const Loop base{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The vector {1, 1, 0} lies in the base plane, so it sweeps no volume.
    EXPECT_EQ(Extrude(base, {1, 1, 0}), nullptr);
    EXPECT_EQ(sgGetLastError(), SG_ER_DEGENERATE);
    Owned<sgCContour> contour = MakeContour(base);
    // A false last argument gives SG_ER_UNSUPPORTED.
    EXPECT_EQ(sgKinematic::Extrude(*contour, nullptr, 0, {0, 0, 1}, false), nullptr);
    EXPECT_EQ(sgGetLastError(), SG_ER_UNSUPPORTED);
    const double inf = std::numeric_limits<double>::infinity();
    // An infinite sweep gives no object; the error code is not checked here.
    EXPECT_EQ(sgKinematic::Extrude(*contour, nullptr, 0, {0, 0, inf}, true), nullptr);
}

} // namespace
