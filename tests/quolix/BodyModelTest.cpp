// Reading the body keys and making the body's contours.
#include "BodyModel.h"
#include "RequestWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quolix {
namespace {

// Fails the test on a parse error but still returns the value, so the checks that follow still
// run.
picojson::value Parse(const std::string& text) {
    picojson::value v;
    const std::string error = picojson::parse(v, text);
    EXPECT_TRUE(error.empty()) << error;
    return v;
}

struct SplitCase {
    std::vector<int32_t> references;
    BodyPolygon contours;
};

TEST(BodyModelTest, SplitsReferencesIntoContoursAtZeros) {
    // Each zero ends one contour and starts the next. A trailing zero leaves an empty last
    // contour, two zeros in a row leave an empty middle one, and an empty list gives one empty
    // contour. Negative references stay as they are.
    const SplitCase cases[] = {
        {{3, -5, 7}, {{3, -5, 7}}},
        {{1, 2, 3, 4, 0, 5, 6, 7, 8}, {{1, 2, 3, 4}, {5, 6, 7, 8}}},
        {{}, {{}}},
        {{1, 2, 3, 0}, {{1, 2, 3}, {}}},
        {{1, 2, 3, 0, 0, 4}, {{1, 2, 3}, {}, {4}}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(c.contours, SplitContours(c.references));
}

TEST(BodyModelTest, ReferencesAreTruncatedTowardsZero) {
    // 2.9 becomes 2 and -2.9 becomes -2, not 3 or -3. 1.5 lands in the second contour after the 0
    // separator, and vert2 -0.5 truncates to 0.
    const picojson::value request =
        Parse(R"({"polygons":[[2.9,-2.9,0,1.5]],"edges":[{"vert1":1.99,"vert2":-0.5}]})");
    const std::vector<BodyPolygon> polygons = ReadBodyPolygons(request);
    ASSERT_EQ(1u, polygons.size());
    EXPECT_EQ((BodyPolygon{{2, -2}, {1}}), polygons[0]);
    const std::vector<BodyEdge> edges = ReadBodyEdges(request);
    EXPECT_EQ(1, edges[0].vert1);
    EXPECT_EQ(0, edges[0].vert2);
}

// Edges 1..8 between vertices i and i + 1 (i = 1..8), vertex i at (i, 0, 0).
BodyModel Chain() {
    BodyModel body;
    // Nine vertices, so that edge 8 has an end vertex.
    for (int i = 1; i <= 9; ++i)
        body.vertices.push_back({double(i), 0, 0});
    for (int i = 1; i <= 8; ++i)
        body.edges.push_back({i, i + 1});
    return body;
}

TEST(BodyModelTest, OutlineFollowsReferenceSigns) {
    const BodyModel body = Chain();
    // With the flag false, the lines keep the order of the references, and a negative sign
    // reverses only its own edge.
    const std::vector<ContourLine> lines = ContourLines(body, {3, -5, 7}, false);
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(3, lines[0].from.x);
    EXPECT_EQ(4, lines[0].to.x);
    EXPECT_EQ(6, lines[1].from.x); // edge 5 run from its end vertex
    EXPECT_EQ(5, lines[1].to.x);
    EXPECT_EQ(7, lines[2].from.x);
}

TEST(BodyModelTest, HoleRunsBackwardsAgainstItsReferences) {
    const BodyModel body = Chain();
    // As a hole, the direction set by each sign is turned round as well, so -8 now runs from
    // vertex 8 to vertex 9.
    const std::vector<ContourLine> lines = ContourLines(body, {5, 6, 7, -8}, true);
    ASSERT_EQ(4u, lines.size());
    // Order 8, 7, 6, 5; positive references from vert2 to vert1.
    EXPECT_EQ(8, lines[0].from.x);
    EXPECT_EQ(9, lines[0].to.x);
    EXPECT_EQ(8, lines[1].from.x);
    EXPECT_EQ(7, lines[1].to.x);
    EXPECT_EQ(6, lines[3].from.x);
    EXPECT_EQ(5, lines[3].to.x);
}

TEST(BodyModelTest, WallVerticesStartAtZeroHeight) {
    // All heights drop by 3, which is both the first height and the lowest, giving 0, 3 and 1.5. x
    // and y are untouched.
    std::vector<SG_POINT> v{{0, 0, 3.0}, {1, 0, 6.0}, {2, 0, 4.5}};
    PlaceWallVertices(v);
    EXPECT_DOUBLE_EQ(0.0, v[0].z);
    EXPECT_DOUBLE_EQ(3.0, v[1].z);
    EXPECT_DOUBLE_EQ(1.5, v[2].z);
    EXPECT_DOUBLE_EQ(1.0, v[1].x);
}

TEST(BodyModelTest, NormalsAreTypeCheckedButMayDifferInCount) {
    // Only the shape and type of each normal are checked: x, y and z must all be numbers, and the
    // count need not match the vertices.
    EXPECT_NO_THROW(ReadBodyNormals(Parse(R"({"normals":[{"x":0,"y":0,"z":1}]})")));
    EXPECT_NO_THROW(ReadBodyNormals(Parse(R"({"normals":[]})")));
    EXPECT_THROW(ReadBodyNormals(Parse(R"({"normals":[{"x":0,"y":0}]})")), std::runtime_error);
    EXPECT_THROW(ReadBodyNormals(Parse(R"({"normals":[{"x":0,"y":0,"z":"1"}]})")),
                 std::runtime_error);
}

TEST(BodyModelTest, MalformedKeysRaiseTheTypeError) {
    // A missing key, an object in place of the array, a point without z and a point given as an
    // array all throw runtime_error.
    const char* cases[] = {
        R"({})",
        R"({"vertices":{}})",
        R"({"vertices":[{"x":1,"y":2}]})",
        R"({"vertices":[[1,2,3]]})",
    };
    for (const char* c : cases)
        EXPECT_THROW(ReadBodyVertices(Parse(c)), std::runtime_error) << c;
    EXPECT_THROW(ReadBodyPolygons(Parse(R"({"polygons":[1,2]})")), std::runtime_error);
    EXPECT_THROW(ReadBodyPolygons(Parse(R"({"polygons":[["1"]]})")), std::runtime_error);
    EXPECT_THROW(ReadBodyEdges(Parse(R"({"edges":[{"vert1":1}]})")), std::runtime_error);
}

TEST(BodyModelTest, NumbersOutsideTheIntegerRangeAreRejected) {
    // 3e9 and -3e9 lie beyond int32_t, so they raise out_of_range rather than the runtime_error
    // that type errors raise.
    EXPECT_THROW(ReadBodyPolygons(Parse(R"({"polygons":[[3e9]]})")), std::out_of_range);
    EXPECT_THROW(ReadBodyEdges(Parse(R"({"edges":[{"vert1":-3e9,"vert2":1}]})")),
                 std::out_of_range);
}

TEST(BodyModelTest, ReferencesOutsideTheListsAreRejected) {
    struct Case {
        std::vector<BodyEdge> edges;
        BodyPolygon polygon;
    };
    // The cases are an edge naming vertex 10 of two, an edge naming vertex 0 (numbering starts at
    // 1), a polygon naming edge 2 of one edge in either direction, and the smallest int32_t,
    // written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
    const Case cases[] = {
        {{{1, 10}}, {{1}}},
        {{{0, 1}}, {{1}}},
        {{{1, 2}}, {{2}}},
        {{{1, 2}}, {{-2}}},
        {{{1, 2}}, {{-2147483647 - 1}}},
    };
    for (const Case& c : cases) {
        BodyModel body;
        body.vertices = {{0, 0, 0}, {1, 0, 0}};
        body.edges = c.edges;
        body.polygons = {c.polygon};
        EXPECT_THROW(CheckBodyReferences(body), std::out_of_range);
        // BuildBodySolid checks the references too and raises the same error, instead of building
        // from bad indices.
        EXPECT_THROW(BuildBodySolid(body), std::out_of_range);
    }
}

// Reads the three lists a body solid is built from; the normals are left unread.
BodyModel ReadAll(const std::string& text) {
    const picojson::value v = Parse(text);
    BodyModel body;
    body.vertices = ReadBodyVertices(v);
    body.edges = ReadBodyEdges(v);
    body.polygons = ReadBodyPolygons(v);
    return body;
}

TEST(BodyModelTest, BoxBodyIsSewnIntoASolid) {
    quolix_test::Slab slab; // 10 x 4 x 0.25
    const BodyModel body = ReadAll(quolix_test::SlabRequest(slab));
    const KernelPtr<sgC3DObject> solid = BuildBodySolid(body);
    ASSERT_NE(nullptr, solid);
    EXPECT_EQ(9, solid->GetType());
    EXPECT_NEAR(10.0, solid->Volume(), 1e-6);
}

TEST(BodyModelTest, BodyWithHolesKeepsItsHoles) {
    quolix_test::Slab slab;
    // Rect(2, 1, 3, 2) cuts a 1 by 1 hole, so the volume falls from 40 * 0.25 to 39 * 0.25.
    slab.holes = {quolix_test::Rect(2, 1, 3, 2)};
    const KernelPtr<sgC3DObject> solid = BuildBodySolid(ReadAll(quolix_test::SlabRequest(slab)));
    ASSERT_NE(nullptr, solid);
    EXPECT_NEAR((40.0 - 1.0) * 0.25, solid->Volume(), 1e-6);
}

TEST(BodyModelTest, EmptyPolygonsMakeNoFaceAndNoSolid) {
    BodyModel body;
    body.vertices = {{0, 0, 0}};
    // Two polygons, each with one empty contour: no face comes out, nothing is sewn, and the
    // result is null.
    body.polygons = {{{}}, {{}}};
    EXPECT_EQ(nullptr, BuildBodySolid(body));
}

TEST(BodyModelTest, OutlineRecordsGiveTriangleAndLongestEdge) {
    quolix_test::Slab slab;
    const BodyModel body = ReadAll(quolix_test::SlabRequest(slab));
    std::vector<OutlineRecord> records;
    const KernelPtr<sgC3DObject> solid = BuildBodySolid(body, &records);
    // One record for each of the box's six faces, each with a triangle; the longest edge of any
    // face is the slab's 10 side.
    ASSERT_EQ(6u, records.size());
    double longest = 0;
    for (const OutlineRecord& r : records) {
        EXPECT_TRUE(r.hasTriangle);
        longest = std::max(longest, r.longestEdge);
    }
    EXPECT_DOUBLE_EQ(10.0, longest);
}

// Lines of no length are left out of an outline: its record starts at the
// lines made. An outline that does not close gets no record.
TEST(BodyModelTest, OutlineRecordsSkipTheLinesNotMade) {
    BodyModel body;
    // A unit square, a copy of its second corner and a point off it.
    body.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}, {5, 5, 0}};
    // Edges: 1-2, 2-5 (no length), 5-3, 3-4, 4-1, 3-6, 1-1 (no length), 2-3.
    body.edges = {{1, 2}, {2, 5}, {5, 3}, {3, 4}, {4, 1}, {3, 6}, {1, 1}, {2, 3}};
    // Vertex 5 copies vertex 2, so outline 1, 2, 3, 4, 5 still closes round the square. Edges 7
    // and 2 make no line, so each recorded triangle is made of the first three corners made:
    // (0,0), (1,0), (1,1). Outline 1, 8, 6, 5 jumps from vertex 6 to vertex 4 and does not close.
    const struct {
        const char* name;
        EdgeRefContour outline;
        bool recorded;
        SG_POINT triangle[3];
    } cases[] = {
        {"a line of no length inside", {1, 2, 3, 4, 5}, true, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
        {"a line of no length first", {7, 1, 8, 4, 5}, true, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
        {"an outline that does not close", {1, 8, 6, 5}, false, {}},
        {"a square as given", {1, 8, 4, 5}, true, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BodyModel one = body;
        one.polygons = {{c.outline}};
        std::vector<OutlineRecord> records;
        BuildBodySolid(one, &records);
        ASSERT_EQ(c.recorded ? 1u : 0u, records.size());
        if (!c.recorded)
            continue;
        // `polygon` is the index of the body polygon, which is 0 for the only one.
        EXPECT_EQ(0, records[0].polygon);
        EXPECT_TRUE(records[0].hasTriangle);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(c.triangle[k].x, records[0].triangle[k].x) << k;
            EXPECT_EQ(c.triangle[k].y, records[0].triangle[k].y) << k;
        }
        // The square runs counter-clockwise in x and y, so its normal points along +z.
        EXPECT_DOUBLE_EQ(1.0, records[0].normal.z);
    }
}

} // namespace
} // namespace quolix
