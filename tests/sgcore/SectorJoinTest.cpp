// Parts of a solid cut out slab by slab join back into the solid: shared cut
// faces dropped, the pieces of each face merged, the points the cuts put on
// edges left out.
#include "src/SectorJoin.h"
#include "src/PlaneClip.h"

#include <BRepPrimAPI_MakeBox.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

using sgkernel::HalfSpace;
using sgkernel::PolyMesh;

constexpr int kInternal = 100;

// The part of the box 2 x 1 x 1 with lo <= x <= hi.
PolyMesh Slab(const PolyMesh& box, double lo, double hi) {
    PolyMesh part = box;
    if (lo > 0.0)
        EXPECT_EQ(sgkernel::ClipOutcome::Cut,
                  sgkernel::ClipByPlane(part, HalfSpace{gp_XYZ(-1, 0, 0), -lo, kInternal}));
    if (hi < 2.0)
        EXPECT_EQ(sgkernel::ClipOutcome::Cut,
                  sgkernel::ClipByPlane(part, HalfSpace{gp_XYZ(1, 0, 0), hi, kInternal}));
    return part;
}

TEST(SectorJoinTest, SlabsOfABoxJoinBackIntoTheBox) {
    PolyMesh box;
    ASSERT_TRUE(sgkernel::MeshFromShape(BRepPrimAPI_MakeBox(2, 1, 1).Shape(), box));
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> slabs;
        bool joined;
        std::size_t faces, points;
        bool closed;
    };
    const Case cases[] = {
        {"two halves", {{0, 1}, {1, 2}}, true, 6, 8, true},
        {"three slabs", {{0, 0.5}, {0.5, 1.5}, {1.5, 2}}, true, 6, 8, true},
        {"three slabs, the last first", {{1.5, 2}, {0, 0.5}, {0.5, 1.5}}, true, 6, 8, true},
        {"one half alone", {{0, 1}}, true, 5, 8, false},
        {"one half twice", {{0, 1}, {0, 1}}, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<PolyMesh> parts;
        std::vector<HalfSpace> between;
        for (const auto& [lo, hi] : c.slabs) {
            parts.push_back(Slab(box, lo, hi));
            if (hi < 2.0)
                between.push_back({gp_XYZ(1, 0, 0), hi, kInternal});
        }
        PolyMesh joined;
        ASSERT_EQ(c.joined, sgkernel::JoinSectorParts(parts, kInternal, between, joined)) << c.name;
        if (!c.joined)
            continue;
        EXPECT_EQ(c.faces, joined.faces.size()) << c.name;
        std::set<int> used;
        EXPECT_EQ(c.closed, sgkernel::ClosedAndOriented(joined)) << c.name;
        std::set<int> origins;
        std::vector<int> all;
        for (std::size_t f = 0; f < joined.faces.size(); ++f) {
            origins.insert(joined.faces[f].origin);
            used.insert(joined.faces[f].loops[0].begin(), joined.faces[f].loops[0].end());
            EXPECT_EQ(1u, joined.faces[f].loops.size()) << c.name;
            EXPECT_EQ(4u, joined.faces[f].loops[0].size()) << c.name;
            all.push_back(static_cast<int>(f));
        }
        // The points the cuts put on edges are in no face.
        EXPECT_EQ(c.points, used.size()) << c.name;
        EXPECT_EQ(joined.faces.size(), origins.size()) << c.name;
        EXPECT_LT(*origins.rbegin(), kInternal) << c.name;
        if (c.closed) {
            EXPECT_NEAR(2.0, sgkernel::MeshVolume(joined, all), 1e-12) << c.name;
        }
    }
}

} // namespace
