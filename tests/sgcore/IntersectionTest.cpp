/*
 * Checks sgBoolean::Intersection on solids sewn from faces or extruded from loops, each case run
 * under every placement the suite is instantiated with. Pieces takes ownership of the returned
 * group, breaks it into owned solids and checks the group is left empty; the fixture moves faces,
 * loops and sweep vectors through the placement's matrix before building. Expected volumes come
 * from the untransformed coordinates. Cases that meet only on a face, or not at all, must give no
 * group.
 */
#include "Placement.h"

#include <gtest/gtest.h>

using namespace sgshapes;

namespace {

// Breaks the group into owned pieces.
std::vector<Owned<sgC3DObject>> Pieces(sgCGroup* raw) {
    // Owning the group first deletes it on every return, including a null result and a failed
    // BreakGroup.
    Owned<sgCGroup> group(raw);
    std::vector<Owned<sgC3DObject>> pieces;
    if (!group)
        return pieces;
    // One slot per child; BreakGroup fills it with the children it hands out.
    std::vector<sgCObject*> objects(group->GetChildrenList()->GetCount(), nullptr);
    if (!group->BreakGroup(objects.data()))
        return pieces;
    for (sgCObject* obj : objects) {
        EXPECT_EQ(obj->GetType(), SG_OT_3D);
        pieces.emplace_back(static_cast<sgC3DObject*>(obj));
    }
    // With no children left, deleting the group cannot delete the pieces now owned here.
    EXPECT_EQ(group->GetChildrenList()->GetCount(), 0);
    return pieces;
}

class IntersectionTest : public ::testing::TestWithParam<Placement> {
  protected:
    Owned<sgC3DObject> PlacedBox(const SG_POINT& lo, const SG_POINT& hi) const {
        std::vector<Polygon> faces = BoxFaces(lo, hi);
        Transform(faces, GetParam().matrix);
        return Sew(faces);
    }
    Owned<sgC3DObject> PlacedExtrusion(Loop base, SG_POINT vec) const {
        Transform(base, GetParam().matrix);
        // The sweep vector goes through the same matrix as the base, so the extrusion keeps its
        // direction relative to the base.
        GetParam().matrix.ApplyMatrixToVector({0, 0, 0}, vec);
        return Extrude(base, vec);
    }
};

TEST_P(IntersectionTest, OverlappingBoxesGiveOnePiece) {
    Owned<sgC3DObject> a = PlacedBox({0, 0, 0}, {2, 2, 2});
    Owned<sgC3DObject> b = PlacedBox({1, 0.5, -1}, {4, 1.5, 1.5});
    ASSERT_TRUE(a && b);
    auto pieces = Pieces(sgBoolean::Intersection(*a, *b));
    ASSERT_EQ(pieces.size(), 1u);
    // The overlap is x 1..2, y 0.5..1.5, z 0..1.5, so 1 · 1 · 1.5.
    EXPECT_NEAR(pieces[0]->Volume(), 1 * 1 * 1.5, 1e-6);
    // The operands stay as they were.
    EXPECT_NEAR(a->Volume(), 8.0, 1e-6);
}

TEST_P(IntersectionTest, BandAcrossAUGivesTwoPieces) {
    // U in the x-z plane, 1 deep along y; the band cuts both legs.
    Owned<sgC3DObject> u = PlacedExtrusion(
        {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}, {2, 0, 3}, {2, 0, 1}, {1, 0, 1}, {1, 0, 3}, {0, 0, 3}},
        {0, 1, 0});
    Owned<sgC3DObject> band = PlacedBox({-1, -1, 2}, {4, 2, 2.5});
    ASSERT_TRUE(u && band);
    // The 3 × 3 outline less the 1 × 2 slot is 7, times the depth of 1.
    EXPECT_NEAR(u->Volume(), 7.0, 1e-6);
    // Both operand orders must give the same two pieces.
    for (bool bandFirst : {true, false}) {
        auto pieces = Pieces(bandFirst ? sgBoolean::Intersection(*band, *u)
                                       : sgBoolean::Intersection(*u, *band));
        ASSERT_EQ(pieces.size(), 2u);
        // Each leg is 1 wide in x and 1 deep in y, and the band is 0.5 tall (z 2 to 2.5), so each
        // piece is 0.5.
        EXPECT_NEAR(pieces[0]->Volume(), 0.5, 1e-6);
        EXPECT_NEAR(pieces[1]->Volume(), 0.5, 1e-6);
    }
}

TEST_P(IntersectionTest, LayerOfWallWithWindowGoesAroundTheOpening) {
    std::vector<Polygon> faces = WallWithWindowFaces(5, 0.3, 3, 1.5, 0.9, 2.7, 2.1);
    Transform(faces, GetParam().matrix);
    Owned<sgC3DObject> wall = Sew(faces);
    Owned<sgC3DObject> band =
        PlacedExtrusion({{-1, 0.05, -1}, {6, 0.05, -1}, {6, 0.25, -1}, {-1, 0.25, -1}}, {0, 0, 5});
    ASSERT_TRUE(wall && band);
    auto pieces = Pieces(sgBoolean::Intersection(*band, *wall));
    ASSERT_EQ(pieces.size(), 1u);
    // The wall's 5 × 3 face less a 1.2 × 1.2 opening, times the layer's 0.2.
    EXPECT_NEAR(pieces[0]->Volume(), (5 * 3 - 1.2 * 1.2) * 0.2, 1e-6);
}

TEST_P(IntersectionTest, BandFlushWithTheWallFaceCutsTheOuterLayer) {
    // A layer that starts on the outside face shares that face's plane.
    std::vector<Polygon> faces = WallWithWindowFaces(5, 0.3, 3, 1.5, 0.9, 2.7, 2.1);
    Transform(faces, GetParam().matrix);
    Owned<sgC3DObject> wall = Sew(faces);
    Owned<sgC3DObject> band =
        PlacedExtrusion({{-1, 0, -1}, {6, 0, -1}, {6, 0.3, -1}, {-1, 0.3, -1}}, {0, 0, 5});
    ASSERT_TRUE(wall && band);
    auto pieces = Pieces(sgBoolean::Intersection(*wall, *band));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NEAR(pieces[0]->Volume(), wall->Volume(), 1e-6);
}

TEST_P(IntersectionTest, BodyOfTwoSolidsGivesAPieceForEach) {
    // Two unit boxes, x 0..1 and x 3..4, sewn into one body of two solids.
    std::vector<Polygon> faces = BoxFaces({0, 0, 0}, {1, 1, 1});
    const std::vector<Polygon> second = BoxFaces({3, 0, 0}, {4, 1, 1});
    faces.insert(faces.end(), second.begin(), second.end());
    Transform(faces, GetParam().matrix);
    Owned<sgC3DObject> body = Sew(faces);
    Owned<sgC3DObject> band = PlacedBox({-1, -1, 0.25}, {5, 2, 0.5});
    ASSERT_TRUE(body && band);
    auto pieces = Pieces(sgBoolean::Intersection(*band, *body));
    ASSERT_EQ(pieces.size(), 2u);
    // The band's z 0.25 to 0.5 takes 0.25 from each box.
    EXPECT_NEAR(pieces[0]->Volume() + pieces[1]->Volume(), 0.5, 1e-6);
}

TEST_P(IntersectionTest, SolidsTouchingOnAFaceGiveNone) {
    Owned<sgC3DObject> a = PlacedBox({0, 0, 0}, {1, 1, 1});
    Owned<sgC3DObject> b = PlacedBox({1, 0, 0}, {2, 1, 1});
    ASSERT_TRUE(a && b);
    // The boxes share only the face at x = 1, which has no volume.
    EXPECT_EQ(sgBoolean::Intersection(*a, *b), nullptr);
}

TEST_P(IntersectionTest, DisjointSolidsGiveNone) {
    Owned<sgC3DObject> a = PlacedBox({0, 0, 0}, {1, 1, 1});
    Owned<sgC3DObject> b = PlacedBox({2, 0, 0}, {3, 1, 1});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(sgBoolean::Intersection(*a, *b), nullptr);
    // An empty intersection also sets this last error code.
    EXPECT_EQ(sgGetLastError(), SG_ER_EMPTY_RESULT);
}

INSTANTIATE_TEST_SUITE_P(Placements, IntersectionTest,
                         ::testing::Values(AtOrigin(), TurnedAndFar()), PlacementName);

TEST(IntersectionFailureTest, ObjectWithoutShapeIsNone) {
    // A default-made object has no shape: the intersection refuses it as a bad argument, and it
    // cannot be triangulated.
    sgC3DObject empty;
    Owned<sgC3DObject> box = Sew(BoxFaces({0, 0, 0}, {1, 1, 1}));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(sgBoolean::Intersection(empty, *box), nullptr);
    EXPECT_EQ(sgGetLastError(), SG_ER_BAD_ARGUMENT);
    EXPECT_FALSE(empty.Triangulate(0, 0));
    EXPECT_EQ(empty.GetTriangles(), nullptr);
}

TEST(GroupTest, BreakGroupNeedsAnArray) {
    Owned<sgC3DObject> a = Sew(BoxFaces({0, 0, 0}, {2, 2, 2}));
    Owned<sgC3DObject> b = Sew(BoxFaces({1, 1, 1}, {3, 3, 3}));
    // The boxes overlap in the unit cube from (1,1,1) to (2,2,2), a group of one child.
    Owned<sgCGroup> group(sgBoolean::Intersection(*a, *b));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetType(), SG_OT_GROUP);
    EXPECT_EQ(group->GetChildrenList()->GetCount(), 1);
    // Without an array to fill, BreakGroup fails and the group keeps its child.
    EXPECT_FALSE(group->BreakGroup(nullptr));
    // The group still owns its piece and deletes it.
    EXPECT_EQ(group->GetChildrenList()->GetCount(), 1);
}

} // namespace
