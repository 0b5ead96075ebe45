/*
 * Sews solids from planar faces at two placements, triangulates them and checks the triangle
 * record against the solid itself. Inspect derives area, signed volume, winding against the stored
 * normals and edge pairing from the triangles alone, and both suites compare its numbers with the
 * solid's own SurfaceArea and Volume. The first suite also expects an exact triangle count for
 * each mesh. The second intersects an extruded ring with a curved wall and checks the single piece
 * it yields the same way.
 */
#include "Placement.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <tuple>

using namespace sgshapes;

namespace {

using Key = std::tuple<double, double, double>;
// Corners become map keys by their exact coordinates, so two triangles' edges pair only when their
// shared corners are equal as doubles.
Key KeyOf(const SG_POINT& p) {
    return {p.x, p.y, p.z};
}

struct MeshFacts {
    double area = 0.0;
    double signedVolume = 0.0;
    int badWinding = 0;
    int unpairedEdges = 0;
};

// Area, enclosed volume, winding against the given normals and edge pairing,
// all taken from the triangle record alone.
MeshFacts Inspect(const SG_ALL_TRIANGLES& tr) {
    MeshFacts facts;
    std::map<std::pair<Key, Key>, int> directed;
    // Any reference point gives the same volume for a closed mesh; taking the first vertex keeps
    // the terms small when the solid sits far from the origin.
    const SG_POINT o = tr.allVertex.empty() ? SG_POINT{} : tr.allVertex[0];
    for (int t = 0; t < tr.nTr; ++t) {
        const SG_POINT& a = tr.allVertex[3 * t];
        const SG_POINT& b = tr.allVertex[3 * t + 1];
        const SG_POINT& c = tr.allVertex[3 * t + 2];
        // The cross product's length is twice the triangle's area, and its direction follows the
        // winding a, b, c.
        const SG_POINT n = sgSpaceMath::VectorsVectorMult(b - a, c - a);
        facts.area += 0.5 * std::sqrt(sgSpaceMath::VectorsScalarMult(n, n));
        facts.signedVolume +=
            sgSpaceMath::VectorsScalarMult(a - o, sgSpaceMath::VectorsVectorMult(b - o, c - o)) / 6;
        for (int k = 0; k < 3; ++k)
            if (!(sgSpaceMath::VectorsScalarMult(n, tr.allNormals[3 * t + k]) > 0.0))
                ++facts.badWinding;
        const std::array<SG_POINT, 3> corners{a, b, c};
        for (int k = 0; k < 3; ++k)
            ++directed[{KeyOf(corners[k]), KeyOf(corners[(k + 1) % 3])}];
    }
    // A closed, consistently wound mesh runs every edge once each way.
    for (const auto& [edge, count] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        // An edge run twice the same way, or whose reverse is missing or repeated, counts as
        // unpaired.
        if (count != 1 || back == directed.end() || back->second != 1)
            ++facts.unpairedEdges;
    }
    return facts;
}

struct MeshCase {
    std::string name;
    std::vector<Polygon> faces;
    int minimalTriangles;
};

class TriangulationTest : public ::testing::TestWithParam<std::tuple<MeshCase, Placement>> {};

TEST_P(TriangulationTest, MeshIsClosedOutwardAndMinimal) {
    const auto& [mesh, placement] = GetParam();
    std::vector<Polygon> faces = mesh.faces;
    Transform(faces, placement.matrix);
    Owned<sgC3DObject> solid = Sew(faces);
    ASSERT_NE(solid, nullptr);
    // The triangle record exists only after Triangulate has been called.
    EXPECT_EQ(solid->GetTriangles(), nullptr);
    ASSERT_TRUE(solid->Triangulate(0, 0));
    const SG_ALL_TRIANGLES* tr = solid->GetTriangles();
    ASSERT_NE(tr, nullptr);
    // Each triangle stores its own three corners and normals; none are shared.
    ASSERT_EQ(tr->allVertex.size(), 3u * tr->nTr);
    ASSERT_EQ(tr->allNormals.size(), 3u * tr->nTr);
    EXPECT_EQ(tr->nTr, mesh.minimalTriangles);
    const MeshFacts facts = Inspect(*tr);
    EXPECT_NEAR(facts.area, solid->SurfaceArea(), 1e-6);
    EXPECT_NEAR(facts.signedVolume, solid->Volume(), 1e-6);
    EXPECT_EQ(facts.badWinding, 0);
    EXPECT_EQ(facts.unpairedEdges, 0);
}

// Each face with n corners and no hole takes n - 2 triangles: for the box, 6 faces of 4 corners
// give 6 * 2 = 12, and a curved wall's cap of 74 corners gives 72.
const MeshCase kMeshes[] = {
    {"Box", BoxFaces({0, 0, 0}, {2, 3, 4}), 12},
    // Faces with a hole take 8 triangles, the others 2.
    {"WallWithWindow", WallWithWindowFaces(5, 0.3, 3, 1.5, 0.9, 2.7, 2.1), 2 * 8 + 8 * 2},
    // Strips 2 each, ends 2 each, top and bottom 74 corners each.
    {"CurvedWall", CurvedWallFaces(36, M_PI / 2, 5.0, 4.7, 3.0), 72 * 2 + 2 * 2 + 2 * 72},
};

INSTANTIATE_TEST_SUITE_P(Meshes, TriangulationTest,
                         ::testing::Combine(::testing::ValuesIn(kMeshes),
                                            ::testing::Values(AtOrigin(), TurnedAndFar())),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + "_" +
                                    std::get<1>(info.param).name;
                         });

class PieceTriangulationTest : public ::testing::TestWithParam<Placement> {};

TEST_P(PieceTriangulationTest, PiecesOfAnIntersectionMeshCleanly) {
    const sgCMatrix& m = GetParam().matrix;
    std::vector<Polygon> wallFaces = CurvedWallFaces(36, M_PI / 2, 5.0, 4.7, 3.0);
    Transform(wallFaces, m);
    Owned<sgC3DObject> wall = Sew(wallFaces);
    Loop ring = RingOutline(36, M_PI / 2, 4.95, 4.75, -1.0);
    Transform(ring, m);
    SG_POINT up{0, 0, 5};
    // The extrusion vector goes through the same placement as the ring, so the band stays upright
    // relative to the wall.
    m.ApplyMatrixToVector({0, 0, 0}, up);
    Owned<sgC3DObject> band = Extrude(ring, up);
    ASSERT_TRUE(wall && band);

    Owned<sgCGroup> group(sgBoolean::Intersection(*band, *wall));
    ASSERT_NE(group, nullptr);
    // The intersection must yield exactly one piece.
    ASSERT_EQ(group->pieces.size(), 1u);
    sgC3DObject* piece = group->pieces[0];
    ASSERT_TRUE(piece->Triangulate(0, 0));
    const MeshFacts facts = Inspect(*piece->GetTriangles());
    EXPECT_NEAR(facts.area, piece->SurfaceArea(), 1e-6);
    EXPECT_NEAR(facts.signedVolume, piece->Volume(), 1e-6);
    // A positive volume shows the piece is wound outward.
    EXPECT_GT(piece->Volume(), 0.0);
    EXPECT_EQ(facts.badWinding, 0);
    EXPECT_EQ(facts.unpairedEdges, 0);
}

INSTANTIATE_TEST_SUITE_P(Placements, PieceTriangulationTest,
                         ::testing::Values(AtOrigin(), TurnedAndFar()), PlacementName);

} // namespace
