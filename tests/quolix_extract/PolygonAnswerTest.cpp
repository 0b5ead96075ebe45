/*
 * Checks the polygon JSON output. PolygonToJson builds one picojson value per polygon, and
 * WritePolygon appends the same text straight to a string. PolygonDocument wraps polygon texts in
 * a "polygons" array, and PolygonAnswer collects polygons and serialises or commits the whole
 * document. The expected strings fix the exact compact form, including z measured from the outer
 * loop's lowest point and numbers printed with seventeen significant digits. A non-finite
 * coordinate must throw std::overflow_error and leave the answer or the target text as it was.
 */
#include "PolygonAnswer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>

namespace {

TEST(PolygonAnswer, WritesTheExactCompactText) {
    PolygonAnswer answer;
    // The outer loop is index 0 and its lowest z is 1, so every z drops by 1: 3.5 becomes 2.5, 3
    // becomes 2 and the hole's 2.25 becomes 1.25. 0.1 has no exact double, so it prints as
    // 0.10000000000000001.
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
    // The outer loop is index 1 and its lowest z is 2, so the hole's -5 becomes -7 and the outer
    // loop's 3 becomes 1. The hole's lower points do not set the base.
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
    // None of the three failing calls added anything, so only the first polygon remains.
    EXPECT_EQ(answer.PolygonCount(), 1u);
    std::string text = "before";
    // CommitTo replaces the earlier "before" text instead of appending to it, unlike WritePolygon,
    // which appends after "kept".
    answer.CommitTo(text);
    EXPECT_EQ(text, answer.Serialise());
}

// The text is written directly; it must be what picojson writes for the
// polygon's value, for any numbers and loop shapes.
TEST(WritePolygon, WritesWhatPicojsonWrites) {
    const double tricky[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             0.1,
                             1e-300,
                             -2.5e-7,
                             1e22,
                             -1e22,
                             9007199254740992.0,
                             9007199254740993.0,
                             123.456,
                             1e-5,
                             5e-324,
                             1.7976931348623157e308};
    // The edge shapes are a polygon with no loops, one with a single empty loop and one with a
    // one-point loop, then a polygon with a hole.
    std::vector<std::vector<Loop>> polygons = {
        {},
        {{}},
        {{{0, 0, 0}}},
        {{{0, 0, 1}, {4, 0, 1}, {4, 0, 3.5}, {0, 0, 1}}, {{1, 0, 2}, {1, 0, 2.25}, {1, 0, 2}}},
    };
    Loop all;
    // z stays small: it is written relative to the outer loop's lowest z.
    for (double a : tricky)
        for (double b : tricky)
            all.push_back({a, b, std::fmod(a, 1000.0) + 0.5});
    polygons.push_back({all});
    // A fixed seed, so each run checks the same twenty polygons, with 1 to 3 loops of 3 + p points
    // each.
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
    for (int p = 0; p < 20; ++p) {
        std::vector<Loop> loops(1 + p % 3);
        for (Loop& loop : loops)
            for (int k = 0; k < 3 + p; ++k)
                loop.push_back({coordinate(random), coordinate(random), coordinate(random)});
        polygons.push_back(loops);
    }
    for (std::size_t i = 0; i < polygons.size(); ++i)
        for (int32_t outer : {0, 1, -1}) {
            std::string text = "kept";
            WritePolygon(polygons[i], outer, text);
            EXPECT_EQ("kept" + PolygonToJson(polygons[i], outer).serialize(), text)
                << "polygon " << i << " outer " << outer;
        }
}

TEST(WritePolygon, NonFiniteCoordinateLeavesTheTextAlone) {
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        std::string text = "kept";
        EXPECT_THROW(WritePolygon({{{0, 0, 0}, {1, bad, 0}, {0, 0, 0}}}, 0, text),
                     std::overflow_error);
        // No part of the polygon may stay appended after the throw.
        EXPECT_EQ("kept", text);
    }
}

TEST(PolygonDocument, JoinsPolygonTexts) {
    const struct {
        std::vector<std::string> polygons;
        const char* document;
    } cases[] = {
        {{}, "{\"polygons\":[]}"},
        {{"{\"a\":1}"}, "{\"polygons\":[{\"a\":1}]}"},
        {{"{\"a\":1}", "{\"b\":2}"}, "{\"polygons\":[{\"a\":1},{\"b\":2}]}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.document, PolygonDocument(c.polygons));
}

} // namespace
