// The planar fast path of the intersection against the kernel's general
// Boolean on random walls and bands: straight walls with openings, slanted
// walls, curved walls with ring bands (listed either way round, mitred ends,
// openings), roof planes, U and L plans, bands that only touch.
// SGCORE_RANDOM_CASES sets the number of cases per family.
#include "PieceMeasure.h"
#include "RandomCaseCount.h"
#include "WallCases.h"
#include "src/ObjectsImpl.h"

#include <ShapeUpgrade_UnifySameDomain.hxx>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

using namespace sgmeasure;
using namespace wallcases;
using sgshapes::Build;
using sgshapes::Owned;

namespace {

int CaseCount() {
    return sgtest::RandomCaseCount();
}

// Each piece goes through ShapeUpgrade_UnifySameDomain with face merging on and edge merging off
// before it is measured, so coplanar fragments that one path splits and the other does not count
// as one face. The list is then put in order with SortByVolume, because Compare pairs the two
// lists index by index.
std::vector<PieceMeasure> Measure(const std::vector<TopoDS_Shape>& pieces) {
    std::vector<PieceMeasure> out;
    for (const TopoDS_Shape& raw : pieces) {
        ShapeUpgrade_UnifySameDomain unify(raw, false, true, false);
        unify.Build();
        out.push_back(MeasurePiece(unify.Shape()));
    }
    SortByVolume(out);
    return out;
}

// The group is taken into an Owned and deleted on return, so each piece's shape is copied out
// first. A null group gives an empty list, which Compare then reports as a piece-count mismatch
// unless the fast path also made nothing.
std::vector<TopoDS_Shape> Pieces(sgCGroup* raw) {
    Owned<sgCGroup> group(raw);
    std::vector<TopoDS_Shape> out;
    if (group)
        for (const sgC3DObject* piece : group->pieces)
            out.push_back(piece->impl->shape);
    return out;
}

// Empty when both agree, else what differs.
std::string Compare(const std::vector<PieceMeasure>& fast,
                    const std::vector<PieceMeasure>& general) {
    // This absolute tolerance applies to every volume and every face area. The total area at the
    // end allows ten times as much.
    constexpr double kTolerance = 1e-7;
    std::ostringstream out;
    out.precision(12);
    // When the piece counts differ, pairing by index means nothing, so only the counts are
    // reported.
    if (fast.size() != general.size()) {
        out << "pieces " << fast.size() << " vs " << general.size();
        return out.str();
    }
    double total[2] = {0, 0};
    for (std::size_t i = 0; i < fast.size(); ++i) {
        const PieceMeasure& a = fast[i];
        const PieceMeasure& b = general[i];
        if (std::abs(a.volume - b.volume) > kTolerance)
            out << "piece " << i << " volume " << a.volume << " vs " << b.volume << "; ";
        // When a piece's face counts differ, both area lists are printed and the piece is skipped.
        // Its areas then stay out of the totals, so the total check covers only pieces whose faces
        // pair up.
        if (a.faceAreas.size() != b.faceAreas.size()) {
            out << "piece " << i << " vol " << a.volume << " faces " << a.faceAreas.size() << " vs "
                << b.faceAreas.size() << ":";
            for (double x : a.faceAreas)
                out << " " << x;
            out << " |";
            for (double x : b.faceAreas)
                out << " " << x;
            out << "; ";
            continue;
        }
        for (std::size_t k = 0; k < a.faceAreas.size(); ++k) {
            total[0] += a.faceAreas[k];
            total[1] += b.faceAreas[k];
            if (std::abs(a.faceAreas[k] - b.faceAreas[k]) > kTolerance)
                out << "piece " << i << " face " << k << " area " << a.faceAreas[k] << " vs "
                    << b.faceAreas[k] << "; ";
        }
    }
    // This catches many small per-face differences that each pass the 1e-7 test. For example, 20
    // faces each off by 9e-8 add up to 1.8e-6, which is over 1e-6.
    if (std::abs(total[0] - total[1]) > kTolerance * 10)
        out << "total area " << total[0] << " vs " << total[1];
    return out.str();
}

// cases counts the cases whose solids were built; fast counts those the planar path handled with
// the band first; empty counts those of them whose outcome was Empty.
struct Tally {
    int cases = 0, fast = 0, empty = 0;
};

// Compares both paths on one case; counts whether the fast path settled it.
void Check(const WallCase& c, Tally& tally) {
    SCOPED_TRACE(c.name);
    Owned<sgC3DObject> body = Build(c.body, c.placement);
    Owned<sgC3DObject> band = Build(c.band, c.placement);
    ASSERT_TRUE(body && band) << c.name << ": solids not made";
    ++tally.cases;

    PathGuard guard;
    // With the planar path off, sgBoolean::Intersection gives the general result that both operand
    // orders are checked against.
    sgkernel::SetPlanarIntersectionEnabled(false);
    const std::vector<PieceMeasure> general =
        Measure(Pieces(sgBoolean::Intersection(*band, *body)));

    // Only the band-first run updates the tally, so each case is counted once even though both
    // orders are compared.
    for (bool bandFirst : {true, false}) {
        std::vector<TopoDS_Shape> pieces;
        const sgkernel::PlanarOutcome outcome =
            bandFirst ? sgkernel::IntersectPlanar(band->impl->shape, body->impl->shape, pieces)
                      : sgkernel::IntersectPlanar(body->impl->shape, band->impl->shape, pieces);
        // Unsupported means the planar path declined the pair, so there is nothing to compare for
        // this order.
        if (outcome == sgkernel::PlanarOutcome::Unsupported) {
            if (bandFirst && std::getenv("SGCORE_RANDOM_VERBOSE"))
                std::cout << "general: " << c.name << "\n";
            continue;
        }
        if (bandFirst) {
            if (std::getenv("SGCORE_RANDOM_VERBOSE"))
                std::cout << "fast: " << c.name << "\n";
            ++tally.fast;
            tally.empty += outcome == sgkernel::PlanarOutcome::Empty;
        }
        std::string diff = Compare(Measure(pieces), general);
        // Faces nearer than the general Boolean's tolerance may come out
        // differently with its operands swapped.
        if (!diff.empty() && !bandFirst) {
            sgkernel::SetPlanarIntersectionEnabled(false);
            // A body-first difference is forgiven only when the general Boolean, run with the same
            // body-first order, matches the fast pieces.
            if (Compare(Measure(pieces), Measure(Pieces(sgBoolean::Intersection(*body, *band))))
                    .empty())
                diff.clear();
        }
        EXPECT_TRUE(diff.empty()) << c.name << (bandFirst ? " (band first): " : " (body first): ")
                                  << diff;
    }
}

void Report(const char* family, const Tally& tally) {
    // The general count is derived: the cases the planar path did not take with the band first.
    std::cout << "[ random   ] " << family << ": " << tally.cases << " cases, fast path "
              << tally.fast << " (" << tally.empty << " empty), general "
              << tally.cases - tally.fast << "\n";
}

// Seeds run from firstSeed to firstSeed + n - 1. With the default 100 cases, the straight family
// uses seeds 1000 to 1099. The family ranges, 1000 apart, stay apart while n is at most 1000.
template <class Make> void RunFamily(const char* family, std::uint64_t firstSeed, Make make) {
    Tally tally;
    const int n = CaseCount();
    for (int i = 0; i < n; ++i)
        Check(make(firstSeed + static_cast<std::uint64_t>(i)), tally);
    Report(family, tally);
}

TEST(RandomIntersectionTest, StraightWalls) {
    RunFamily("straight", 1000, StraightWallCase);
}

// Openings written as holes of the whole face, also those on the outline,
// sew into the body that the notched outline gives.
TEST(RandomIntersectionTest, OpeningsAsHolesSewLikeNotches) {
    const int n = CaseCount();
    for (int i = 0; i < n; ++i) {
        // Seeds 5000 upward are also used by the curved-variants family, but here the draws feed a
        // different generator.
        Random rnd(5000 + static_cast<std::uint64_t>(i));
        Straight w;
        w.direction = rnd.Uniform(-M_PI, M_PI);
        w.length = rnd.Uniform(1.0, 12.0);
        w.thickness = rnd.Uniform(0.1, 0.5);
        w.height = rnd.Uniform(2.0, 4.0);
        // About three walls in ten get a slant drawn between 60 and 89.8 degrees, then converted
        // to radians.
        if (rnd.Chance(0.3))
            w.slant = rnd.Uniform(60.0, 89.8) * M_PI / 180.0;
        w.openings = RandomOpenings(rnd, w.length, w.height);
        std::string name = "asHoles" + std::to_string(i);
        const sgCMatrix placement = RandomPlacement(rnd, name);
        SCOPED_TRACE(name);
        Owned<sgC3DObject> notched = Build(sgshapes::Faces(StraightBody(w)), placement);
        w.openingsAsHoles = true;
        // Both solids come from the same w, openings and placement; only openingsAsHoles differs,
        // so any difference comes from how the openings are written.
        Owned<sgC3DObject> holed = Build(sgshapes::Faces(StraightBody(w)), placement);
        ASSERT_TRUE(notched && holed);
        EXPECT_NEAR(notched->Volume(), holed->Volume(), 1e-7);
        EXPECT_NEAR(notched->SurfaceArea(), holed->SurfaceArea(), 1e-6);
    }
}

TEST(RandomIntersectionTest, CurvedWalls) {
    RunFamily("curved", 2000, CurvedWallCase);
}

TEST(RandomIntersectionTest, CurvedWallVariants) {
    RunFamily("curved variants", 5000, CurvedVariantCase);
}

TEST(RandomIntersectionTest, RoofOutlines) {
    RunFamily("roof", 6000, RoofOutlineCase);
}

TEST(RandomIntersectionTest, UAndLPlans) {
    RunFamily("plan", 3000, PlanShapeCase);
}

TEST(RandomIntersectionTest, TouchingBands) {
    RunFamily("touching", 4000, TouchingCase);
}

} // namespace
