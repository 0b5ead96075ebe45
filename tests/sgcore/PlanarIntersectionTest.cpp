// The planar fast path of the intersection against the kernel's general
// Boolean: same pieces, volumes and face areas on the shapes the geometry
// library cuts.
#include "PieceMeasure.h"
#include "Placement.h"
#include "src/ObjectsImpl.h"

#include <gtest/gtest.h>

#include <string>

using namespace sgmeasure;
using namespace sgshapes;

// Test names instead of byte dumps in failure messages.
static void PrintTo(const Placement& placement, std::ostream* os) {
    *os << placement.name;
}

namespace {

struct CutCase {
    std::string name;
    SolidSpec body;
    SolidSpec band;
    std::size_t pieces;
    bool fastPath; // the planar path settles it without the general Boolean
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

// A wall leaning by 10 degrees across its thickness and the band that
// follows it, as the straight wall band is made.
CutCase SlantedWall() {
    const double a = 80.0 * M_PI / 180.0;
    const SG_POINT u{0, std::cos(a), std::sin(a)};
    const double h = 3.0;
    Loop band{{-1, 0.05, 0}, {6, 0.05, 0}, {6, 0.25, 0}, {-1, 0.25, 0}};
    for (SG_POINT& p : band)
        p = {p.x - u.x, p.y - u.y, p.z - u.z};
    const double len = h / std::sin(a) + 2.0;
    return {"SlantedWall",
            Extruded({{0, 0, 0}, {5, 0, 0}, {5, 0.3, 0}, {0, 0.3, 0}},
                     {u.x * h / u.z, u.y * h / u.z, h}),
            Extruded(band, {u.x * len, u.y * len, u.z * len}), 1, true};
}

std::vector<CutCase> Cases() {
    const Loop layer{{-1, 0.05, -1}, {6, 0.05, -1}, {6, 0.25, -1}, {-1, 0.25, -1}};
    const Loop flush{{-1, 0, -1}, {6, 0, -1}, {6, 0.3, -1}, {-1, 0.3, -1}};
    // Nearer to the outside face than the general Boolean's tolerance: the
    // fast path would keep the face where it is and lose the sliver.
    const Loop hair{{-1, 5e-8, -1}, {6, 5e-8, -1}, {6, 0.25, -1}, {-1, 0.25, -1}};
    const Loop u{{0, 0, 0}, {3, 0, 0}, {3, 0, 3}, {2, 0, 3},
                 {2, 0, 1}, {1, 0, 1}, {1, 0, 3}, {0, 0, 3}};
    std::vector<CutCase> cases{
        {"WallWithWindow", Faces(WallWithWindowFaces(5, 0.3, 3, 1.5, 0.9, 2.7, 2.1)),
         Extruded(layer, {0, 0, 5}), 1, true},
        {"BandFlushWithTheFaces", Faces(WallWithWindowFaces(5, 0.3, 3, 1.5, 0.9, 2.7, 2.1)),
         Extruded(flush, {0, 0, 5}), 1, true},
        {"BandAHairInsideTheFace", Faces(WallWithWindowFaces(5, 0.3, 3, 1.5, 0.9, 2.7, 2.1)),
         Extruded(hair, {0, 0, 5}), 1, false},
        {"BandThroughTheOpeningEdge", Faces(WallWithWindowFaces(5, 0.3, 3, 1.5, 0.9, 2.7, 2.1)),
         Faces(BoxFaces({-1, -1, 0.9}, {6, 2, 1.5})), 2, false},
        // The cut runs through the opening: outline and hole of one face are cut.
        {"BandEndingInTheOpening", Faces(WallWithWindowFaces(5, 0.3, 3, 1.5, 0.9, 2.7, 2.1)),
         Faces(BoxFaces({-1, -1, -1}, {2, 2, 5})), 1, true},
        {"UGivesTwoPieces", Extruded(u, {0, 1, 0}), Faces(BoxFaces({-1, -1, 2}, {4, 2, 2.5})), 2,
         true},
        // The ring's arc starts and ends exactly at the wall's end faces.
        {"CurvedWall", Faces(CurvedWallFaces(36, M_PI / 2, 5.0, 4.7, 3.0)),
         Extruded(RingOutline(36, M_PI / 2, 4.95, 4.75, -1.0), {0, 0, 5}), 1, true},
        // The wall's inside faces span several sectors and are joined again.
        {"RingPastTheInsideFace", Faces(CurvedWallFaces(36, M_PI / 2, 5.0, 4.7, 3.0)),
         Extruded(RingOutline(36, M_PI / 2, 4.95, 4.6, -1.0), {0, 0, 5}), 1, true},
        {"RingFromTheOutsideFace", Faces(CurvedWallFaces(36, M_PI / 2, 5.0, 4.7, 3.0)),
         Extruded(RingOutline(36, M_PI / 2, 5.0, 4.8, -1.0), {0, 0, 5}), 1, true},
        // The ring ends inside the wall, and below its top.
        {"RingEndingInsideTheWall", Faces(CurvedWallFaces(36, M_PI / 2, 5.0, 4.7, 3.0)),
         Extruded(RingOutline(24, M_PI / 3, 4.95, 4.75, -1.0), {0, 0, 3.5}), 1, true},
        SlantedWall(),
    };
    return cases;
}

std::vector<PieceMeasure> Measure(sgCGroup* raw) {
    Owned<sgCGroup> group(raw);
    std::vector<PieceMeasure> out;
    if (!group)
        return out;
    for (const sgC3DObject* piece : group->pieces)
        out.push_back(MeasurePiece(piece->impl->shape));
    SortByVolume(out);
    return out;
}

class PlanarIntersectionTest : public ::testing::TestWithParam<std::tuple<CutCase, Placement>> {};

TEST_P(PlanarIntersectionTest, AgreesWithTheGeneralBoolean) {
    const CutCase& c = std::get<0>(GetParam());
    const sgCMatrix& m = std::get<1>(GetParam()).matrix;
    Owned<sgC3DObject> body = Build(c.body, m);
    Owned<sgC3DObject> band = Build(c.band, m);
    ASSERT_TRUE(body && band);

    std::vector<TopoDS_Shape> direct;
    const sgkernel::PlanarOutcome outcome =
        sgkernel::IntersectPlanar(band->impl->shape, body->impl->shape, direct);
    EXPECT_EQ(outcome == sgkernel::PlanarOutcome::Done, c.fastPath);

    PathGuard guard;
    for (bool bandFirst : {true, false}) {
        // Faces nearer than its tolerance may come out differently with the
        // operands swapped, so each order is held to its own general result.
        sgkernel::SetPlanarIntersectionEnabled(false);
        const std::vector<PieceMeasure> general =
            Measure(bandFirst ? sgBoolean::Intersection(*band, *body)
                              : sgBoolean::Intersection(*body, *band));
        sgkernel::SetPlanarIntersectionEnabled(true);
        const std::vector<PieceMeasure> fast =
            Measure(bandFirst ? sgBoolean::Intersection(*band, *body)
                              : sgBoolean::Intersection(*body, *band));
        ASSERT_EQ(fast.size(), c.pieces);
        ASSERT_EQ(general.size(), c.pieces);
        for (std::size_t i = 0; i < c.pieces; ++i) {
            EXPECT_NEAR(fast[i].volume, general[i].volume, 1e-7) << "piece " << i;
            ASSERT_EQ(fast[i].faceAreas.size(), general[i].faceAreas.size()) << "piece " << i;
            for (std::size_t k = 0; k < fast[i].faceAreas.size(); ++k)
                EXPECT_NEAR(fast[i].faceAreas[k], general[i].faceAreas[k], 1e-7);
        }
    }
}

// A ring that reaches round onto itself is made of convex quadrilaterals
// that overlap; the general Boolean makes nothing of it, so the fast path
// must not either.
TEST(PlanarIntersectionOverlapTest, RingReachingRoundOntoItselfIsDeclined) {
    const struct {
        const char* name;
        int facets;
        double sweep;
    } cases[] = {
        {"a little past", 36, 362.0 * M_PI / 180.0},
        {"well past", 40, 380.0 * M_PI / 180.0},
        {"long way round", 143, 357.5 * M_PI / 180.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Owned<sgC3DObject> body =
            Build(Faces(CurvedWallFaces(36, M_PI / 2, 5.0, 4.7, 3.0)), sgCMatrix());
        Owned<sgC3DObject> band = Build(
            Extruded(RingOutline(c.facets, c.sweep, 4.95, 4.75, -1.0), {0, 0, 5}), sgCMatrix());
        ASSERT_TRUE(body && band);
        for (bool bandFirst : {true, false}) {
            std::vector<TopoDS_Shape> pieces;
            const sgkernel::PlanarOutcome outcome =
                bandFirst ? sgkernel::IntersectPlanar(band->impl->shape, body->impl->shape, pieces)
                          : sgkernel::IntersectPlanar(body->impl->shape, band->impl->shape, pieces);
            EXPECT_EQ(sgkernel::PlanarOutcome::Unsupported, outcome);
        }
    }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<CutCase, Placement>>& info) {
    return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, PlanarIntersectionTest,
                         ::testing::Combine(::testing::ValuesIn(Cases()),
                                            ::testing::Values(AtOrigin(), TurnedAndFar())),
                         CaseName);

} // namespace
