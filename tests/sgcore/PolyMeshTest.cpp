// Loop chaining and the closed-shell check on small hand-made cases.
#include "src/PolyMesh.h"
#include "../common/PortableRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using sgkernel::MeshFace;
using sgkernel::PolyMesh;

// Each case gives the successor map as pairs, the points to start from in order, whether chaining
// should succeed, and the expected loops; loops are compared only for cases that close.
struct ChainCase {
    const char* name;
    std::vector<std::pair<int, int>> next;
    std::vector<int> starts;
    bool closes;
    std::vector<std::vector<int>> loops; // when it closes
};

// Expected behaviour: each start not already in an earlier loop opens a loop that follows next
// until it returns to that start. A run that ends, leaves the keys, or circles without coming back
// to its start makes the call return false.
TEST(PolyMeshTest, ChainLoopsFollowsEachStartOnce) {
    const ChainCase cases[] = {
        {"nothing", {}, {}, true, {}},
        {"a start without a link", {}, {4}, false, {}},
        {"one triangle", {{1, 2}, {2, 3}, {3, 1}}, {1, 2, 3}, true, {{1, 2, 3}}},
        {"started in the middle", {{1, 2}, {2, 3}, {3, 1}}, {3}, true, {{3, 1, 2}}},
        {"two loops in start order",
         {{10, 11}, {11, 12}, {12, 10}, {0, 5}, {5, 7}, {7, 0}},
         {5, 12, 0},
         true,
         {{5, 7, 0}, {12, 10, 11}}},
        {"a run that stops", {{1, 2}, {2, 3}}, {1}, false, {}},
        {"a run into a point that is no key", {{1, 2}, {2, 9}}, {1}, false, {}},
        {"a tail into a loop", {{1, 2}, {2, 3}, {3, 2}}, {1}, false, {}},
        {"negative and large points", {{-3, 1000}, {1000, -3}}, {1000}, true, {{1000, -3}}},
        {"a start already taken", {{1, 2}, {2, 1}}, {1, 2, 1}, true, {{1, 2}}},
    };
    for (const ChainCase& c : cases) {
        // The map is rebuilt per case from the pairs. No case repeats a key, so no pair is dropped
        // on construction.
        const std::unordered_map<int, int> next(c.next.begin(), c.next.end());
        std::vector<sgkernel::MeshLoop> loops;
        // The loops vector starts empty for every case, so the comparison below sees only what
        // this call added.
        EXPECT_EQ(c.closes, sgkernel::ChainLoops(next, c.starts, loops)) << c.name;
        // On failure, what ChainLoops left in loops is not checked.
        if (c.closes) {
            std::vector<std::vector<int>> got;
            for (const sgkernel::MeshLoop& loop : loops)
                got.emplace_back(loop.begin(), loop.end());
            EXPECT_EQ(c.loops, got) << c.name;
        }
    }
}

// A tetrahedron's four faces, each loop counterclockwise seen from outside.
PolyMesh Tetrahedron() {
    PolyMesh mesh;
    // The four points are the unit tetrahedron's corners, so the ids 0 to 3 index them directly.
    mesh.points = {gp_XYZ(0, 0, 0), gp_XYZ(1, 0, 0), gp_XYZ(0, 1, 0), gp_XYZ(0, 0, 1)};
    for (const std::vector<int>& loop :
         std::vector<std::vector<int>>{{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}}) {
        MeshFace face;
        face.loops.emplace_back(loop.begin(), loop.end());
        mesh.faces.push_back(face);
    }
    return mesh;
}

TEST(PolyMeshTest, ClosedAndOrientedNeedsEveryEdgeOnceEachWay) {
    struct Case {
        const char* name;
        void (*change)(PolyMesh&);
        bool closed;
    };
    const Case cases[] = {
        {"whole", [](PolyMesh&) {}, true},
        {"a face missing", [](PolyMesh& m) { m.faces.pop_back(); }, false},
        {"a face turned over",
         [](PolyMesh& m) {
             // Swapping the first two corners reverses face 2, so its three edges now run the same
             // way as their neighbours' edges instead of opposite.
             sgkernel::MeshLoop& loop = m.faces[2].loops[0];
             std::swap(loop[0], loop[1]);
         },
         false},
        {"a face twice", [](PolyMesh& m) { m.faces.push_back(m.faces[0]); }, false},
        {"no faces", [](PolyMesh& m) { m.faces.clear(); }, true},
        {"a second shell apart",
         [](PolyMesh& m) {
             // The size is taken before the loop because push_back grows faces; reading size()
             // each pass would copy the copies without end.
             const std::size_t n = m.faces.size();
             for (std::size_t f = 0; f < n; ++f) {
                 MeshFace copy = m.faces[f];
                 // Adding 4 moves each copied loop onto the new points 4 to 7 appended below.
                 for (int& id : copy.loops[0])
                     id += 4;
                 m.faces.push_back(copy);
             }
             for (int i = 0; i < 4; ++i)
                 m.points.push_back(m.points[i] + gp_XYZ(5, 0, 0));
         },
         true},
    };
    for (const Case& c : cases) {
        PolyMesh mesh = Tetrahedron();
        c.change(mesh);
        EXPECT_EQ(c.closed, sgkernel::ClosedAndOriented(mesh)) << c.name;
    }
}

// The outline (largest loop) comes first and runs counter-clockwise about the
// normal, the holes clockwise, whatever order and direction they came in;
// loops longer than a face holds inside itself come through whole.
TEST(PolyMeshTest, AddFaceAsReadPutsTheOutlineFirstAndOrientsEveryLoop) {
    // A 12-cornered square ring 0..3 around a square hole 1..2 in z = 0.
    PolyMesh base;
    // The ring's corners walk the edge of the 3 by 3 square counter-clockwise about +z, so ids 0
    // to 11 in order already have the wanted outline direction.
    const double ring[12][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2},
                                {3, 3}, {2, 3}, {1, 3}, {0, 3}, {0, 2}, {0, 1}};
    for (const auto& p : ring)
        base.points.push_back(gp_XYZ(p[0], p[1], 0));
    // The hole's corners get ids 12 to 15: (1,1), (2,1), (2,2), (1,2).
    for (const auto& p : {gp_XYZ(1, 1, 0), gp_XYZ(2, 1, 0), gp_XYZ(2, 2, 0), gp_XYZ(1, 2, 0)})
        base.points.push_back(p);
    const std::vector<int> outline = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const std::vector<int> outlineBack = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    // {12, 15, 14, 13} visits (1,1), (1,2), (2,2), (2,1), which is clockwise about +z, the
    // direction expected for a hole.
    const std::vector<int> hole = {12, 15, 14, 13};
    const std::vector<int> holeBack = {13, 14, 15, 12};
    struct Case {
        const char* name;
        std::vector<std::vector<int>> loops;
        bool added;
        std::vector<std::vector<int>> expected;
    };
    const Case cases[] = {
        {"as a face has them", {outline, hole}, true, {outline, hole}},
        {"hole first", {hole, outline}, true, {outline, hole}},
        {"both turned", {outlineBack, holeBack}, true, {outline, hole}},
        {"hole first, both turned", {holeBack, outlineBack}, true, {outline, hole}},
        {"the outline alone, turned", {outlineBack}, true, {outline}},
        {"a corner twice", {{0, 1, 2, 1}}, false, {}},
        {"a point out of range", {{0, 1, 99}}, false, {}},
        {"no loops", {}, false, {}},
    };
    for (const Case& c : cases) {
        // Each case works on a fresh copy of base, so the face under test is the only one in the
        // mesh.
        PolyMesh mesh = base;
        // The normal (0, 0, 1) is the one the outline direction and the hole direction are judged
        // against.
        ASSERT_EQ(c.added, sgkernel::AddFaceAsRead(mesh, gp_XYZ(0, 0, 1), c.loops)) << c.name;
        if (!c.added) {
            // A refused face must leave the mesh without faces.
            EXPECT_TRUE(mesh.faces.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(1u, mesh.faces.size()) << c.name;
        std::vector<std::vector<int>> got;
        for (const sgkernel::MeshLoop& loop : mesh.faces[0].loops)
            got.emplace_back(loop.begin(), loop.end());
        EXPECT_EQ(c.expected, got) << c.name;
        EXPECT_EQ(0, mesh.faces[0].origin) << c.name;
    }
}

// Loops longer than the pairwise comparison: a corner given twice anywhere
// refuses the face, and a refusal leaves nothing behind for the next face.
TEST(PolyMeshTest, AddFaceAsReadRefusesALongLoopWithACornerTwice) {
    constexpr int kCorners = 40;
    PolyMesh base;
    for (int i = 0; i < kCorners; ++i) {
        // Corners are evenly spaced counter-clockwise on the unit circle, so the loop 0 to 39 is a
        // valid convex outline.
        const double angle = 2.0 * M_PI * i / kCorners;
        base.points.push_back(gp_XYZ(std::cos(angle), std::sin(angle), 0));
    }
    std::vector<int> circle(kCorners);
    for (int i = 0; i < kCorners; ++i)
        circle[i] = i;
    // with(at, corner) puts corner at position at. When corner equals at, the loop is unchanged;
    // otherwise corner occurs twice and the old corner at that position is gone.
    const auto with = [&](int at, int corner) {
        std::vector<int> loop = circle;
        loop[at] = corner;
        return loop;
    };
    // Seventeen corners is a second length, shorter than 40, that the test also runs.
    std::vector<int> seventeen(circle.begin(), circle.begin() + 17);
    std::vector<int> seventeenTwice = seventeen;
    // Setting the last of the seventeen to 0 repeats the first corner at the far end of the loop.
    seventeenTwice[16] = 0;
    struct Case {
        const char* name;
        std::vector<int> loop;
        bool added;
    };
    // The valid cases are repeated after refused ones. Since every case copies base, only state
    // kept outside the mesh could make the repeats fail.
    const Case cases[] = {
        {"every corner once", circle, true},
        {"the last corner is the first", with(kCorners - 1, 0), false},
        {"the first corner is the last", with(0, kCorners - 1), false},
        {"two corners side by side", with(20, 21), false},
        {"every corner once, after refusals", circle, true},
        {"a corner out of range after others", with(30, kCorners), false},
        {"a corner below zero", with(5, -1), false},
        {"seventeen corners", seventeen, true},
        {"seventeen, the last the first", seventeenTwice, false},
        {"seventeen again", seventeen, true},
    };
    for (const Case& c : cases) {
        PolyMesh mesh = base;
        EXPECT_EQ(c.added, sgkernel::AddFaceAsRead(mesh, gp_XYZ(0, 0, 1), {c.loop})) << c.name;
    }

    // One corner of the circle put in place of another, at random: refused
    // exactly when it lands on another's place.
    testcommon::PortableRandom random(4041);
    // The fixed seed 4041 makes the 300 draws the same on every run.
    for (int round = 0; round < 300; ++round) {
        const int at = random.Int(0, kCorners - 1);
        const int corner = random.Int(0, kCorners - 1);
        PolyMesh mesh = base;
        // The face is expected to be added only when at equals corner, the one draw that leaves
        // the circle unchanged.
        EXPECT_EQ(at == corner, sgkernel::AddFaceAsRead(mesh, gp_XYZ(0, 0, 1), {with(at, corner)}))
            << at << " takes " << corner;
    }
}

} // namespace
