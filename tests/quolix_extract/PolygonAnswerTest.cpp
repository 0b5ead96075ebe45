#include "PolygonAnswer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

TEST(PolygonAnswer, WritesTheExactCompactText) {
    PolygonAnswer answer;
    answer.AddPolygon({{{0, 0, 1}, {4, 0, 1}, {4, 0, 3.5}, {0.1, 0, 3}, {0, 0, 1}},
                       {{1, 0, 2}, {1, 0, 2.25}, {1, 0, 2}}},
                      0);
    EXPECT_EQ(answer.Serialise(),
              "{\"polygons\":[{\"loops\":[[{\"x\":0,\"y\":0,\"z\":0},{\"x\":4,\"y\":0,\"z\":0},"
              "{\"x\":4,\"y\":0,\"z\":2.5},{\"x\":0.10000000000000001,\"y\":0,\"z\":2},"
              "{\"x\":0,\"y\":0,\"z\":0}],[{\"x\":1,\"y\":0,\"z\":1},{\"x\":1,\"y\":0,\"z\":1.25},"
              "{\"x\":1,\"y\":0,\"z\":1}]],\"outerIndex\":0}]}");
}

TEST(PolygonAnswer, EmptyDocument) {
    EXPECT_EQ(PolygonAnswer().Serialise(), "{\"polygons\":[]}");
}

TEST(PolygonToJson, ZIsRelativeToTheLowestPointOfTheOuterLoop) {
    // The hole (first) lies lower than the outer loop (second).
    const picojson::value v =
        PolygonToJson({{{0, 0, -5}, {1, 0, -5}, {0, 0, -5}}, {{0, 0, 2}, {9, 0, 3}, {0, 0, 2}}}, 1);
    const picojson::array& loops = v.get("loops").get<picojson::array>();
    EXPECT_EQ(loops[0].get<picojson::array>()[0].get("z").get<double>(), -7.0);
    EXPECT_EQ(loops[1].get<picojson::array>()[1].get("z").get<double>(), 1.0);
    EXPECT_EQ(v.get("outerIndex").get<double>(), 1.0);
}

TEST(PolygonToJson, LargeAndFractionalNumbersUseSeventeenDigits) {
    const picojson::value v = PolygonToJson(
        {{{9007199254740992.0, 0, 0}, {-2.5e-7, 0, 0}, {9007199254740991.0, 0, 0}}}, 0);
    EXPECT_EQ(v.serialize(), "{\"loops\":[[{\"x\":9007199254740992,\"y\":0,\"z\":0},"
                             "{\"x\":-2.4999999999999999e-07,\"y\":0,\"z\":0},"
                             "{\"x\":9007199254740991,\"y\":0,\"z\":0}]],\"outerIndex\":0}");
}

TEST(PolygonAnswer, NonFiniteCoordinateLeavesDocumentAndAnswerAlone) {
    PolygonAnswer answer;
    answer.AddPolygon({{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}}, 0);
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        EXPECT_THROW(answer.AddPolygon({{{0, 0, 0}, {bad, 0, 0}, {0, 0, 0}}}, 0),
                     std::overflow_error);
    }
    EXPECT_EQ(answer.PolygonCount(), 1u);
    std::string text = "before";
    answer.CommitTo(text);
    EXPECT_EQ(text, answer.Serialise());
}

} // namespace
