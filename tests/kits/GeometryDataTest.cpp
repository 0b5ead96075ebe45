/*
 * Checks conversion between Polygon2D and the handle-based Polygon2DData layout, in both
 * directions. The layout keeps vertices, contour ends and arc records in handles that come from
 * the fake handle table of TestHandles. Records are 1-based, slot 0 of contourEnds holds 0, and
 * every contour repeats its first vertex at the end. The tests cover the exact layout, a round
 * trip, empty input, a bad contour end and failure at each allocation. TearDown checks that no
 * handle is left live.
 */
#include "Geometry/Polygon2DData.h"
#include "TestHandles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Copies count + 1 records, slot 0 included, so the vectors can be indexed with the layout's own
// 1-based numbers.
template <typename T> std::vector<T> Slots(GSHandle handle, int32_t count) {
    const T* records = reinterpret_cast<const T*>(*handle);
    return std::vector<T>(records, records + count + 1);
}

// handles is declared before data, so its host binding is made before SetUp and outlives
// TearDown's FreePolygon2DData. That lets the final Live() count see every handle the conversion
// released.
class Polygon2DDataTest : public testing::Test {
  protected:
    void SetUp() override { Geometry::InitPolygon2DData(&data); }
    void TearDown() override {
        Geometry::FreePolygon2DData(&data);
        EXPECT_EQ(TestHandles::Live(), 0);
    }

    // A 4 x 2 rectangle whose right edge bulges by a half circle, with a
    // square hole.
    static Geometry::Polygon2D Arched() {
        Geometry::Contour2D outline;
        outline.vertices = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
        outline.arcAngles = {0, Pi, 0, 0};
        Geometry::Contour2D hole;
        hole.vertices = {{1, 0.5}, {1, 1.5}, {2, 1.5}, {2, 0.5}};
        return Geometry::Polygon2D(outline, {hole});
    }

    TestHandles handles;
    Geometry::Polygon2DData data;
};

TEST_F(Polygon2DDataTest, PolygonBecomesTheHandleLayout) {
    ASSERT_EQ(Geometry::ConvertPolygon2DToPolygon2DData(&data, Arched()), NoError);
    // Each 4-vertex contour is stored with its first vertex repeated, giving 5 + 5 = 10 vertices
    // and contour ends {0, 5, 10}. Only one edge has a nonzero angle, so there is one arc record.
    EXPECT_EQ(data.nVertices, 10);
    EXPECT_EQ(data.nContours, 2);
    EXPECT_EQ(data.nArcs, 1);
    EXPECT_EQ(Slots<int32_t>(data.contourEnds, 2), (std::vector<int32_t>{0, 5, 10}));
    const std::vector<API_Coord> coords = Slots<API_Coord>(data.vertices, 10);
    EXPECT_EQ(coords[5].x, coords[1].x); // each contour closes on its first vertex
    EXPECT_EQ(coords[5].y, coords[1].y);
    // Slot 6 starts the hole at (1, 0.5), and slot 10 closes it on that same vertex.
    EXPECT_EQ(coords[6].x, 1.0);
    EXPECT_EQ(coords[10].y, 0.5);
    const PolyArcRec arc = Slots<PolyArcRec>(data.arcs, 1)[1];
    // The bulging edge runs from (4, 0) to (4, 2), outline edge 1. It is stored by its 1-based
    // vertex slots, 2 and 3.
    EXPECT_EQ(arc.begIndex, 2);
    EXPECT_EQ(arc.endIndex, 3);
    EXPECT_EQ(arc.arcAngle, Pi);
    // The box holds the bulge: the arc about (4, 1) reaches x = 5.
    EXPECT_TRUE(data.status & Geometry::Polygon2DData_BoundBoxValid);
    // The half circle on that edge has centre (4, 1) and radius 1, so it reaches x = 5, one unit
    // past the vertices.
    EXPECT_NEAR(data.boundBox.xMax, 5.0, 1e-12);
    EXPECT_EQ(data.boundBox.yMin, 0.0);
}

TEST_F(Polygon2DDataTest, RoundTripKeepsContoursAndArcs) {
    ASSERT_EQ(Geometry::ConvertPolygon2DToPolygon2DData(&data, Arched()), NoError);
    GS::Array<Geometry::Polygon2D> back;
    ASSERT_EQ(Geometry::ConvertPolygon2DDataToPolygon2D(back, data), NoError);
    // Coming back, the repeated closing vertices are dropped and the arc returns to edge 1, so
    // there are 4 vertices per contour again.
    ASSERT_EQ(back.GetSize(), 1u);
    const Geometry::Polygon2D expected = Arched();
    ASSERT_EQ(back[0].outline.vertices.size(), 4u);
    ASSERT_EQ(back[0].holes.size(), 1u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(back[0].outline.vertices[i].x, expected.outline.vertices[i].x);
        EXPECT_EQ(back[0].outline.vertices[i].y, expected.outline.vertices[i].y);
        EXPECT_EQ(back[0].outline.ArcAngle(i), expected.outline.ArcAngle(i));
        EXPECT_EQ(back[0].holes[0].vertices[i].x, expected.holes[0].vertices[i].x);
        EXPECT_EQ(back[0].holes[0].vertices[i].y, expected.holes[0].vertices[i].y);
    }
    EXPECT_FALSE(back[0].holes[0].HasArcs());
    EXPECT_DOUBLE_EQ(back[0].CalcArea(), expected.CalcArea());
}

TEST_F(Polygon2DDataTest, EmptyPolygonHasNoContour) {
    // An empty polygon gives zero counts, and the arcs handle is never allocated.
    ASSERT_EQ(Geometry::ConvertPolygon2DToPolygon2DData(&data, Geometry::Polygon2D(0x1f)), NoError);
    EXPECT_EQ(data.nVertices, 0);
    EXPECT_EQ(data.nContours, 0);
    EXPECT_EQ(data.nArcs, 0);
    EXPECT_EQ(data.arcs, nullptr);
    GS::Array<Geometry::Polygon2D> back;
    EXPECT_EQ(Geometry::ConvertPolygon2DDataToPolygon2D(back, data), NoError);
    EXPECT_TRUE(back.IsEmpty());
}

TEST_F(Polygon2DDataTest, ContourEndsBeyondTheVerticesAreRefused) {
    ASSERT_EQ(Geometry::ConvertPolygon2DToPolygon2DData(&data, Arched()), NoError);
    // Sets the last contour end to 11, one past nVertices of 10. The conversion must refuse the
    // data and add no polygon to its output.
    reinterpret_cast<int32_t*>(*data.contourEnds)[2] = 11;
    GS::Array<Geometry::Polygon2D> back;
    EXPECT_EQ(Geometry::ConvertPolygon2DDataToPolygon2D(back, data), APIERR_BADPARS);
    EXPECT_TRUE(back.IsEmpty());
}

TEST_F(Polygon2DDataTest, FailedAllocationLeavesTheDataEmpty) {
    // FailAfter(n) lets n allocations succeed and fails the next one, so the three passes make the
    // first, second and third allocation fail. After each failure, every handle already taken must
    // have been released and the data left empty.
    for (int allowed : {0, 1, 2}) {
        SCOPED_TRACE(allowed);
        TestHandles::FailAfter(allowed);
        EXPECT_EQ(Geometry::ConvertPolygon2DToPolygon2DData(&data, Arched()), APIERR_MEMFULL);
        EXPECT_EQ(data.vertices, nullptr);
        EXPECT_EQ(data.contourEnds, nullptr);
        EXPECT_EQ(data.arcs, nullptr);
        EXPECT_EQ(data.nVertices, 0);
        EXPECT_EQ(TestHandles::Live(), 0);
    }
    // −1 lifts the limit again for the rest of the fixture.
    TestHandles::FailAfter(-1);
}

TEST_F(Polygon2DDataTest, BoundBoxOfEmptyDataIsEmpty) {
    // Preset with nonzero values so that a box left unwritten would not pass as empty.
    Geometry::Box2DData box{1, 2, 3, 4};
    Geometry::GetPolygon2DDataBoundBox(data, &box);
    EXPECT_TRUE(Geometry::IsEmptyBox(box));
}

} // namespace
