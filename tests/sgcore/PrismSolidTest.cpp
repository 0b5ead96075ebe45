// A prism joined straight from its base and top against the same prism given
// to the general solid building with a polygon for every side: where the
// straight way answers, it must give the same code, the same kept mesh and
// the same shape, bit for bit. Random bases (with holes, corners close to
// the join tolerance, sweeps close to the base's plane) reach both the
// straight way and its refusals.
#include "../common/PortableRandom.h"
#include "MeshDifference.h"
#include "RandomCaseCount.h"
#include "sgCore.h"
#include "src/PlanarPolygon.h"
#include "src/PolyMesh.h"
#include "src/PolyhedronBuilder.h"

#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>
#include <gp_Vec.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using sgkernel::Loop;
using sgkernel::PlanarPolygon;
using testcommon::PortableRandom;

namespace {

using sgtest::MeshDifference;

// The tolerances of the shape's faces and vertices, in the explorer's order.
std::vector<double> Tolerances(const TopoDS_Shape& shape) {
    std::vector<double> all;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next())
        all.push_back(BRep_Tool::Tolerance(TopoDS::Face(it.Current())));
    for (TopExp_Explorer it(shape, TopAbs_VERTEX); it.More(); it.Next())
        all.push_back(BRep_Tool::Tolerance(TopoDS::Vertex(it.Current())));
    return all;
}

// A star-shaped ring about centre, counter-clockwise, in the plane z = 0;
// sometimes with two corners a little more than the join tolerance apart,
// or closer than it.
Loop Ring(PortableRandom& random, int n, double rMin, double rMax, double cx, double cy) {
    Loop ring;
    for (int i = 0; i < n; ++i) {
        const double a = (i + random.Uniform(0.1, 0.9)) * 6.283185307179586 / n;
        const double r = random.Uniform(rMin, rMax);
        ring.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a), 0.0);
    }
    if (random.Chance(0.3)) {
        const int i = random.Int(0, n - 1);
        const gp_Pnt p = ring[i];
        const double gap = random.Chance(0.5) ? random.Uniform(0.9e-6, 1.1e-6) : 3e-6;
        ring.insert(ring.begin() + i + 1, gp_Pnt(p.X() + gap, p.Y() + gap * 0.3, p.Z()));
    } else if (random.Chance(0.15)) {
        // A spike out and back to within the tolerance of where it left:
        // two corners that are not neighbours join.
        const int i = random.Int(0, n - 1);
        const gp_Pnt p = ring[i];
        const gp_Pnt tip(p.X() * 1.3, p.Y() * 1.3, p.Z());
        ring.insert(ring.begin() + i + 1, {tip, gp_Pnt(p.X() + 4e-7, p.Y(), p.Z())});
    }
    return ring;
}

struct Prism {
    PlanarPolygon base;
    gp_Vec shift;
};

// False when the polygon maker refuses the base.
bool RandomPrism(PortableRandom& random, Prism& prism) {
    Loop outline = Ring(random, random.Int(3, 12), 2.0, 3.0, 0.0, 0.0);
    std::vector<Loop> holes;
    if (random.Chance(0.3))
        holes.push_back(Ring(random, random.Int(3, 6), 0.3, 0.8, 0.0, 0.0));
    // Tilted and moved off the origin: the corners' coordinates round.
    const gp_Ax1 axis(gp_Pnt(0, 0, 0), gp_Dir(random.Uniform(-1, 1), random.Uniform(-1, 1), 1));
    const double angle = random.Uniform(0, 1.5);
    const gp_Vec offset(random.Uniform(-50, 50), random.Uniform(-50, 50), random.Uniform(-5, 5));
    auto place = [&](Loop& loop) {
        for (gp_Pnt& p : loop) {
            p.Rotate(axis, angle);
            p.Translate(offset);
        }
    };
    place(outline);
    for (Loop& hole : holes)
        place(hole);
    if (sgkernel::MakePlanarPolygon(outline, holes, prism.base) != SG_ER_SUCCESS)
        return false;
    const gp_XYZ n = prism.base.normal.XYZ();
    // Mostly well off the plane; sometimes nearly along it.
    const double away = random.Chance(0.15) ? random.Uniform(1e-6, 1e-4) : random.Uniform(0.2, 3);
    const gp_XYZ along(random.Uniform(-1, 1), random.Uniform(-1, 1), random.Uniform(-1, 1));
    prism.shift = gp_Vec(n * away + (along - n * along.Dot(n)) * random.Uniform(0, 0.5));
    // Sometimes so short that the top's corners join the base's.
    if (random.Chance(0.1))
        prism.shift = gp_Vec(n * 5e-7);
    return true;
}

TEST(PrismSolidTest, StraightPrismIsTheSolidOfItsFaces) {
    int straight = 0, refused = 0, cases = 0;
    for (int seed = 1; seed <= 5 * sgtest::RandomCaseCount(); ++seed) {
        PortableRandom random(static_cast<std::uint64_t>(seed));
        Prism prism;
        if (!RandomPrism(random, prism))
            continue;
        ++cases;
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        PlanarPolygon top = prism.base;
        for (Loop& loop : top.loops)
            for (gp_Pnt& p : loop)
                p.Translate(prism.shift);

        sgkernel::DeferredShape direct;
        sgkernel::PolyMesh directRead;
        int directCode = -1;
        if (!sgkernel::BuildClosedPrism(prism.base, top, prism.shift, direct, &directRead,
                                        directCode)) {
            ++refused;
            continue;
        }
        ++straight;

        // The general way, as the extrusion made it before.
        std::vector<PlanarPolygon> faces{prism.base, top};
        int sideCode = SG_ER_SUCCESS;
        for (const Loop& loop : prism.base.loops)
            for (std::size_t i = 0; i < loop.size() && sideCode == SG_ER_SUCCESS; ++i) {
                const gp_Pnt& a = loop[i];
                const gp_Pnt& b = loop[(i + 1) % loop.size()];
                PlanarPolygon side;
                sideCode = sgkernel::MakePlanarPolygon(
                    {a, b, b.Translated(prism.shift), a.Translated(prism.shift)}, {}, side);
                faces.push_back(side);
            }
        ASSERT_EQ(sideCode, SG_ER_SUCCESS) << "a side the polygon maker refuses was taken";
        std::vector<const PlanarPolygon*> polygons;
        for (const PlanarPolygon& face : faces)
            polygons.push_back(&face);
        sgkernel::DeferredShape general;
        sgkernel::PolyMesh generalRead;
        const int generalCode = sgkernel::BuildClosedSolid(polygons, general, &generalRead);

        ASSERT_EQ(directCode, generalCode);
        EXPECT_EQ("", MeshDifference(directRead, generalRead));
        if (directCode != SG_ER_SUCCESS)
            continue;
        EXPECT_EQ(direct.IsSolid(), general.IsSolid());
        sgkernel::PolyMesh shapeA, shapeB;
        ASSERT_EQ(sgkernel::MeshFromShape(direct, shapeA),
                  sgkernel::MeshFromShape(general, shapeB));
        EXPECT_EQ("", MeshDifference(shapeA, shapeB));
        EXPECT_EQ(Tolerances(direct), Tolerances(general));
    }
    // Both ways are reached.
    EXPECT_GT(straight, cases / 2);
    EXPECT_GT(refused, 0);
}

} // namespace
