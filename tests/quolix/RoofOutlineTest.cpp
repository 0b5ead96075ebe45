// Roof planes whose outline is not a rectangle: the top face is found
// whichever corner its outline starts at.
#include "AnswerReader.h"
#include "RoofRequest.h"

#include <gtest/gtest.h>

namespace quolix {
namespace {

using quolix_test::AnswerPolygon;
using quolix_test::Loop2;
using quolix_test::Plane;

// The outline turned so that corner first comes first.
Loop2 StartingAt(const Loop2& loop, size_t first) {
    Loop2 out;
    for (size_t i = 0; i < loop.size(); ++i)
        out.push_back(loop[(first + i) % loop.size()]);
    return out;
}

TEST(RoofOutlineTest, LShapedRoofStartsAtAnyCorner) {
    // 6 x 2 along the baseline with a 3 x 2 wing above its first half; the
    // corner (3, 2) is reflex.
    const Loop2 L{{0, 0}, {6, 0}, {6, 2}, {3, 2}, {3, 4}, {0, 4}};
    const Loop2 reversed(L.rbegin(), L.rend());
    for (const Loop2* outline : {&L, &reversed}) {
        for (size_t first = 0; first < outline->size(); ++first) {
            SCOPED_TRACE(first);
            quolix_test::RoofPlane roof;
            roof.outline = StartingAt(*outline, first);
            for (bool possign : {true, false}) {
                roof.possign = possign;
                std::string answer;
                ASSERT_EQ(0, BuildRoofPolygons(quolix_test::RoofRequest(roof), answer));
                const std::vector<AnswerPolygon> polygons = quolix_test::ReadAnswer(answer);
                ASSERT_EQ(1u, polygons.size());
                EXPECT_NEAR(18.0, quolix_test::PolygonArea(polygons[0], Plane::XY), 1e-6);
            }
        }
    }
}

} // namespace
} // namespace quolix
