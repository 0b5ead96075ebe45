// The kernel clips planar faces into triangles itself instead of running the
// general mesher. The answers must not notice: on the golden requests and on
// random ones, both ways give the same answer text, or where the unfolding
// rounds differently in the last digits, the same polygons, loops and points.
#include "AnswerReader.h"
#include "RandomRequests.h"
#include "RoofRequest.h"
#include "SlabRequest.h"
#include "WallRequest.h"

#include "sgcore/src/MesherChoice.h"

#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <sstream>

namespace quolix_test {
namespace {

constexpr double kSamePoint = 1e-9;

struct Answer {
    int32_t code = -1;
    std::string text;
};

Answer AnswerOf(RequestKind kind, const std::string& request, bool clipFaces) {
    struct Restore {
        ~Restore() { sgkernel::SetPlanarTriangulationEnabled(true); }
    } restore;
    sgkernel::SetPlanarTriangulationEnabled(clipFaces);
    Answer a;
    try {
        a.code = kind == RequestKind::Wall   ? quolix::BuildWallPolygons(request, a.text)
                 : kind == RequestKind::Slab ? quolix::BuildSlabPolygons(request, a.text)
                                             : quolix::BuildRoofPolygons(request, a.text);
    } catch (const std::exception& e) {
        a.code = -2;
        a.text = e.what();
    }
    return a;
}

// Empty when both answers hold the same polygons point for point, else what
// differs first.
std::string Difference(const std::string& clipped, const std::string& meshed) {
    const std::vector<AnswerPolygon> a = ReadAnswer(clipped), b = ReadAnswer(meshed);
    std::ostringstream out;
    if (a.size() != b.size())
        return "polygons " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
    for (std::size_t p = 0; p < a.size(); ++p) {
        if (a[p].outerIndex != b[p].outerIndex)
            return "polygon " + std::to_string(p) + " outer loop differs";
        if (a[p].loops.size() != b[p].loops.size())
            return "polygon " + std::to_string(p) + " loop count differs";
        for (std::size_t l = 0; l < a[p].loops.size(); ++l) {
            const Loop3 &la = a[p].loops[l], &lb = b[p].loops[l];
            if (la.size() != lb.size())
                return "polygon " + std::to_string(p) + " loop " + std::to_string(l) + " has " +
                       std::to_string(la.size()) + " vs " + std::to_string(lb.size()) + " points";
            for (std::size_t k = 0; k < la.size(); ++k) {
                const P3 d = la[k] - lb[k];
                if (std::sqrt(Dot(d, d)) > kSamePoint) {
                    out.precision(17);
                    out << "polygon " << p << " loop " << l << " point " << k << ": " << la[k].x
                        << " " << la[k].y << " " << la[k].z << " vs " << lb[k].x << " " << lb[k].y
                        << " " << lb[k].z;
                    return out.str();
                }
            }
        }
    }
    return "";
}

struct Tally {
    int cases = 0, sameText = 0;
};

void Compare(const std::string& name, RequestKind kind, const std::string& request, Tally& tally) {
    SCOPED_TRACE(name);
    const Answer meshed = AnswerOf(kind, request, false);
    const Answer clipped = AnswerOf(kind, request, true);
    ++tally.cases;
    ASSERT_EQ(clipped.code, meshed.code) << clipped.text << " | " << meshed.text;
    if (clipped.text == meshed.text) {
        ++tally.sameText;
        return;
    }
    ASSERT_EQ(0, meshed.code) << meshed.text;
    EXPECT_EQ("", Difference(clipped.text, meshed.text));
}

void Report(const char* family, const Tally& tally) {
    std::cout << "[ identity ] " << family << ": " << tally.cases << " cases, " << tally.sameText
              << " with the same answer text\n";
}

TEST(TriangulationIdentityTest, GoldenRequestsAnswerTheSameText) {
    // Faces square to the axes give the same text; the unfolded curved wall
    // and the sloping roof turn by a normal taken from their first triangle,
    // which rounds differently in the last digit.
    const std::set<std::string> lastDigits = {"wall_curved", "roof_skylight"};
    Tally tally;
    for (const GoldenRequest& g : GoldenRequests()) {
        Compare(g.name, g.kind, g.text, tally);
        if (!lastDigits.count(g.name))
            EXPECT_EQ(AnswerOf(g.kind, g.text, true).text, AnswerOf(g.kind, g.text, false).text)
                << g.name;
    }
    Report("golden", tally);
}

template <class Make> void RunFamily(const char* family, std::uint64_t firstSeed, Make make) {
    Tally tally;
    for (std::uint64_t i = 0; i < 60; ++i) {
        const RandomRequest r = make(firstSeed + i);
        Compare(r.name, r.kind, r.text, tally);
    }
    Report(family, tally);
}

TEST(TriangulationIdentityTest, RandomStraightWalls) {
    RunFamily("straight", 100, RandomStraightWall);
}

TEST(TriangulationIdentityTest, RandomCurvedWalls) {
    RunFamily("curved", 200, RandomCurvedWall);
}

TEST(TriangulationIdentityTest, RandomSlabs) {
    RunFamily("slab", 300, RandomSlab);
}

TEST(TriangulationIdentityTest, RandomRoofs) {
    RunFamily("roof", 400, RandomRoof);
}

} // namespace
} // namespace quolix_test
