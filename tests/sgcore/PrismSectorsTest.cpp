// A band that follows an arc splits into one convex sector per facet; other
// prisms do not split.
#include "src/PrismSectors.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <gp_Vec.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using sgkernel::HalfSpace;
using sgkernel::PolyMesh;

// A prism 1 high over the outline of the plan points given.
PolyMesh Prism(const std::vector<gp_Pnt>& plan) {
    BRepBuilderAPI_MakePolygon outline;
    for (const gp_Pnt& p : plan)
        outline.Add(p);
    outline.Close();
    BRepBuilderAPI_MakeFace face(outline.Wire(), true);
    BRepPrimAPI_MakePrism prism(face.Face(), gp_Vec(0, 0, 1));
    PolyMesh mesh;
    EXPECT_TRUE(sgkernel::MeshFromShape(prism.Shape(), mesh));
    return mesh;
}

// The plan of a band between radii 4 and 5 over facets arc steps of step
// degrees from start.
std::vector<gp_Pnt> Band(double start, double step, int facets) {
    std::vector<gp_Pnt> plan;
    for (int i = 0; i <= facets; ++i) {
        const double a = (start + step * i) * M_PI / 180.0;
        plan.emplace_back(5 * std::cos(a), 5 * std::sin(a), 0);
    }
    for (int i = facets; i >= 0; --i) {
        const double a = (start + step * i) * M_PI / 180.0;
        plan.emplace_back(4 * std::cos(a), 4 * std::sin(a), 0);
    }
    return plan;
}

// A band bending one way over its first half and the other way after.
std::vector<gp_Pnt> Wave() {
    std::vector<gp_Pnt> outer, inner;
    for (int i = 0; i <= 8; ++i) {
        const double x = i, y = std::sin(i * M_PI / 8.0);
        outer.emplace_back(x, y, 0);
        inner.emplace_back(x, y + 0.5, 0);
    }
    std::vector<gp_Pnt> plan(outer.begin(), outer.end());
    plan.insert(plan.end(), inner.rbegin(), inner.rend());
    return plan;
}

double Distance(const HalfSpace& h, const gp_XYZ& p) {
    return h.normal.Dot(p) - h.offset;
}

// The middle of a sector: its corners lie on one cap of the band.
gp_XYZ Centre(const std::vector<gp_XYZ>& corners) {
    gp_XYZ sum(0, 0, 0);
    for (const gp_XYZ& c : corners)
        sum += c;
    sum /= static_cast<double>(corners.size());
    sum.SetZ(0.5);
    return sum;
}

TEST(PrismSectorsTest, ABandSplitsIntoOneConvexSectorPerFacet) {
    const struct {
        const char* name;
        std::vector<gp_Pnt> plan;
        std::size_t sectors; // 0: no split
    } cases[] = {
        {"a quarter turn in 5", Band(10, 18, 5), 5},
        {"half a turn in 12", Band(-30, 15, 12), 12},
        {"the other way round", Band(200, -20, 6), 6},
        {"bending both ways", Wave(), 8},
        {"a notched hexagon",
         {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 1, 0}, {0, 2, 0}, {0, 1, 0}},
         0},
        {"an odd count of corners",
         {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {3, 2, 0}, {2, 3, 0}, {0, 3, 0}, {-1, 1, 0}},
         0},
    };
    constexpr int kBase = 50;
    for (const auto& c : cases) {
        const PolyMesh band = Prism(c.plan);
        ASSERT_EQ(c.plan.size() + 2, band.faces.size()) << c.name;
        sgkernel::PrismSectors split;
        ASSERT_EQ(c.sectors > 0, sgkernel::SplitPrism(band, kBase, split)) << c.name;
        if (c.sectors == 0)
            continue;
        const std::size_t count = c.sectors;
        ASSERT_EQ(count, split.sectors.size()) << c.name;
        ASSERT_EQ(count, split.corners.size()) << c.name;
        ASSERT_EQ(count - 1, split.between.size()) << c.name;
        EXPECT_EQ(kBase + static_cast<int>(band.faces.size()), split.internalFrom) << c.name;
        for (std::size_t k = 0; k < count; ++k) {
            ASSERT_EQ(6u, split.sectors[k].size()) << c.name;
            const gp_XYZ centre = Centre(split.corners[k]);
            for (const HalfSpace& h : split.sectors[k]) {
                EXPECT_LT(Distance(h, centre), -1e-3) << c.name << " sector " << k;
                for (const gp_XYZ& corner : split.corners[k])
                    EXPECT_LT(Distance(h, corner), 1e-9) << c.name << " sector " << k;
            }
            // The planes between sectors part each from the next.
            if (k + 1 < count) {
                EXPECT_LT(Distance(split.between[k], centre), -1e-3) << c.name << " " << k;
                const gp_XYZ next = Centre(split.corners[k + 1]);
                EXPECT_GT(Distance(split.between[k], next), 1e-3) << c.name << " " << k;
            }
        }
    }
}

} // namespace
