// A hole that comes within the join distance of its face's outline touches
// it (the face is rewritten with a notch); one farther off does not. Checked
// on each side of the outline, at gaps on both sides of the distance, near
// the origin and far from it.
#include "sgCore.h"
#include "src/FaceOverlap.h"
#include "src/PlanarPolygon.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using sgkernel::Loop;
using sgkernel::PlanarPolygon;

// Outline 0..4 x 0..3, a hole of 1 x 1 set gap off one side; all moved by
// (x0, y0).
PlanarPolygon FaceWithHole(int side, double gap, double x0, double y0) {
    double hx = 1.5, hy = 1.0;
    switch (side) {
    case 0:
        hy = gap;
        break; // off the bottom
    case 1:
        hy = 3.0 - 1.0 - gap;
        break; // off the top
    case 2:
        hx = gap;
        break; // off the left
    default:
        hx = 4.0 - 1.0 - gap;
        break; // off the right
    }
    auto at = [&](double x, double y) { return gp_Pnt(x0 + x, y0 + y, 0.0); };
    Loop outline{at(0, 0), at(4, 0), at(4, 3), at(0, 3)};
    Loop hole{at(hx, hy), at(hx, hy + 1), at(hx + 1, hy + 1), at(hx + 1, hy)};
    PlanarPolygon poly;
    EXPECT_EQ(sgkernel::MakePlanarPolygon(outline, {hole}, poly), SG_ER_SUCCESS);
    return poly;
}

TEST(TouchingLoopsTest, HoleTouchesTheOutlineWithinTheJoinDistance) {
    // The faces' join distance is ten join tolerances (1e-5 here: both
    // faces are flat).
    const struct {
        double gap;
        bool touches;
    } gaps[] = {{0.0, true},     {0.3e-5, true},  {0.9e-5, true},
                {1.1e-5, false}, {2.5e-5, false}, {1e-3, false}};
    const double offsets[][2] = {{0, 0}, {1e3, -2e3}, {1e5, 1e5}};
    for (int side = 0; side < 4; ++side)
        for (const auto& g : gaps)
            for (const auto& o : offsets) {
                SCOPED_TRACE(testing::Message() << "side " << side << " gap " << g.gap << " at "
                                                << o[0] << ", " << o[1]);
                const PlanarPolygon poly = FaceWithHole(side, g.gap, o[0], o[1]);
                std::vector<PlanarPolygon> out;
                EXPECT_EQ(sgkernel::ResolveFaceOverlaps({&poly}, out), g.touches);
            }
}

} // namespace
