/*
 * Tests PolygonWithHoles. It builds contours from a host memo polygon and turns every contour
 * counter-clockwise. It moves all contours by the same offset; in these cases the outer's first
 * corner lands on the origin. It splits arcs into generated points with one flag per vertex, and
 * writes the contours as et_coords parameter rows. HandleOf, MemoPolygon and ParamList build the
 * host handles that BuildFromMemo and the writers read, and each of them disposes its own handles.
 * Each test builds a polygon, either from a memo or by AddPoint and AddHole, then transforms or
 * writes it, and then checks the contours, the flag array or the written cells.
 */
#include "AddonHost.h"

#include "RfObjectParameters.h"
#include "generation/PolygonWithHoles.h"
#include "host/HostHandle.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;
namespace Rf = RfObjectParameters;

using Points = std::vector<API_Coord>;

// Copies the raw bytes of the records into a fresh host handle of exactly that size, so a vector
// of n records gives n * sizeof(T) bytes.
template <typename T> GSHandle HandleOf(const std::vector<T>& records) {
    const int64_t bytes = static_cast<int64_t>(records.size() * sizeof(T));
    GSHandle handle = HostNewHandle(bytes);
    // An empty vector still gets a zero-byte handle; the copy is skipped because there is nothing
    // to copy.
    if (bytes > 0)
        std::memcpy(*handle, records.data(), bytes);
    return handle;
}

// A memo polygon as the host lays it out: coordinates from 1, each contour
// repeating its first point, contour ends from ends[0] = 0.
class MemoPolygon {
  public:
    // For one contour of four points, coords becomes the placeholder at index 0, the four points,
    // then the first point again: six entries, with ends {0, 5}.
    MemoPolygon(const std::vector<Points>& contours, const std::vector<PolyArcRec>& arcs = {}) {
        // Index 0 holds a placeholder so that the first real point sits at index 1, as arc records
        // index it.
        Points coords(1, API_Coord{0, 0});
        std::vector<int32_t> ends(1, 0);
        for (const Points& contour : contours) {
            coords.insert(coords.end(), contour.begin(), contour.end());
            coords.push_back(contour.front());
            // Records the index of the repeated first point, which is where this contour ends.
            ends.push_back(static_cast<int32_t>(coords.size()) - 1);
        }
        memo.coords = HandleOf(coords);
        memo.pends = HandleOf(ends);
        if (!arcs.empty())
            memo.parcs = HandleOf(arcs);
        // The placeholder is left out of the counts: the four-point example gives nCoords 5 and
        // nSubPolys 1.
        counts.nCoords = static_cast<int32_t>(coords.size()) - 1;
        counts.nSubPolys = static_cast<int32_t>(ends.size()) - 1;
        counts.nArcs = static_cast<int32_t>(arcs.size());
    }
    // Each of the three handles must dispose without error, so a test fails if a handle it handed
    // over was freed or replaced elsewhere.
    ~MemoPolygon() {
        EXPECT_EQ(HostDisposeHandle(memo.coords), NoError);
        EXPECT_EQ(HostDisposeHandle(memo.pends), NoError);
        EXPECT_EQ(HostDisposeHandle(memo.parcs), NoError);
    }
    HostElementMemo memo{};
    API_Polygon counts{}; // as the element's record gives them
};

// A parameter list: number arrays of the given names, each holding `cells`.
class ParamList {
  public:
    // Every record gets its own copy of the same cells, laid out as dim1 rows of dim2 = 3 columns;
    // with no cells, dim1 is 0 and the array handle is empty.
    explicit ParamList(const std::vector<const char*>& names,
                       const std::vector<double>& cells = {}) {
        std::vector<API_AddParType> records(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            API_AddParType& p = records[i];
            std::memset(&p, 0, sizeof(p));
            std::strcpy(p.name, names[i]);
            p.typeID = APIParT_RealNum;
            p.typeMod = API_ParArray;
            p.dim1 = static_cast<int32_t>(cells.size() / 3);
            p.dim2 = 3;
            p.value.array = HandleOf(cells);
        }
        handle = HandleOf(records);
    }
    // Goes through the records with the same Rf helpers the code under test uses, and frees the
    // array handle of each record still marked as an array, then the list itself.
    ~ParamList() {
        HostElementMemo view{};
        view.params = handle;
        for (int64_t i = 0; i < Rf::ParamCount(view); ++i)
            if (Rf::ParamAt(view, i).typeMod == API_ParArray) {
                EXPECT_EQ(HostDisposeHandle(Rf::ParamAt(view, i).value.array), NoError);
            }
        EXPECT_EQ(HostDisposeHandle(handle), NoError);
    }
    const API_AddParType& Record(int i) const {
        // Reads the record straight out of the list handle, so it reflects the dim1 and dim2 that
        // a writer has stored.
        return reinterpret_cast<const API_AddParType*>(*handle)[i];
    }
    // The cells of record i that its handle holds.
    std::vector<double> Cells(int i) const {
        const API_AddParType& p = Record(i);
        const double* cells = reinterpret_cast<const double*>(*p.value.array);
        // The count comes from the handle's current size, not from dim1, so a handle that a writer
        // resized shows its new length.
        return std::vector<double>(cells, cells + HostHandleSize(p.value.array) / sizeof(double));
    }
    GSHandle handle = nullptr;
};

void ExpectPoints(const PolygonWithHoles::Contour& contour, const Points& expected) {
    // The vertex count must match exactly before any coordinates are compared, each with a 1e-12
    // tolerance.
    ASSERT_EQ(contour.GetSize(), expected.size());
    for (uint32_t i = 0; i < contour.GetSize(); ++i) {
        EXPECT_NEAR(contour[i].x, expected[i].x, 1e-12) << "vertex " << i;
        EXPECT_NEAR(contour[i].y, expected[i].y, 1e-12) << "vertex " << i;
    }
}

std::vector<double> Flags(const GS::Array<double>& flags) {
    return std::vector<double>(flags.begin(), flags.end());
}

// Flag 0 on the straight vertex, 1 on the arc start, then `generated` 2s.
std::vector<double> ArcFlags(std::size_t generated) {
    // For example, ArcFlags(31) gives 33 entries: 0, 1, then thirty-one 2s.
    std::vector<double> flags{0, 1};
    flags.resize(2 + generated, 2);
    return flags;
}

class PolygonWithHolesTest : public AddonTest {};

// The input (10, 10), (10, 12), (14, 12), (14, 10) is clockwise. The result keeps (10, 10) first,
// moved to (0, 0), and visits the rest in reverse order. With no arcs every flag is 0.
TEST_F(PolygonWithHolesTest, ClockwiseRectangleBecomesCounterClockwiseAtTheOrigin) {
    MemoPolygon source({{{10, 10}, {10, 12}, {14, 12}, {14, 10}}});
    PolygonWithHoles polygon;
    GS::Array<double> flags;
    polygon.BuildFromMemo(source.memo, source.counts, flags);
    ExpectPoints(polygon.GetOuter(), {{0, 0}, {4, 0}, {4, 2}, {0, 2}});
    EXPECT_EQ(Flags(flags), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_TRUE(polygon.GetHoles().IsEmpty());
}

// The arc record runs from coordinate 2, (2, 0), back to coordinate 3, the closing (0, 0), over
// pi. Pi / 2pi * 64 = 32 steps gives 31 generated points, so the result has 2 + 31 = 33 vertices.
TEST_F(PolygonWithHolesTest, HalfCircleArcIsSplitIn32Steps) {
    // From (0, 0) right to (2, 0), then a half circle back over (1, 1).
    MemoPolygon source({{{0, 0}, {2, 0}}}, {{2, 3, Pi}});
    PolygonWithHoles polygon;
    GS::Array<double> flags;
    polygon.BuildFromMemo(source.memo, source.counts, flags);
    const PolygonWithHoles::Contour& outer = polygon.GetOuter();
    ASSERT_EQ(outer.GetSize(), 33u);
    EXPECT_EQ(Flags(flags), ArcFlags(31));
    // Every generated point must lie on the unit circle about (1, 0), the chord's midpoint.
    for (uint32_t k = 2; k < outer.GetSize(); ++k)
        EXPECT_NEAR(std::hypot(outer[k].x - 1, outer[k].y), 1.0, 1e-12); // about the midpoint
    // The arc starts at index 1, so step 16 of 32 is index 17, the top of the half circle.
    EXPECT_NEAR(outer[17].x, 1.0, 1e-12);                                // halfway round
    EXPECT_NEAR(outer[17].y, 1.0, 1e-12);
}

TEST_F(PolygonWithHolesTest, ArcCountsFollowTheAngle) {
    struct Case {
        const char* name;
        double angle;
        std::size_t generated;
    };
    // Steps are ceil(angle / 2pi * 64). For 0.05 rad that is ceil(0.51) = 1; exactly 1/64 turn is
    // also 1; 1.01 times that is 2 steps, so 1 point; a quarter turn is 16 steps, so 15 points.
    const Case cases[] = {
        {"0.05 rad: one step", 0.05, 0},
        {"1/64 turn", 2 * Pi / 64, 0},
        {"a little more than 1/64 turn", 2 * Pi / 64 * 1.01, 1},
        {"quarter", Pi / 2, 15},
        {"below the centre threshold", 0.5e-5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An arc bulging below the chord from (0, 0) to (2, 0), then a
        // straight triangle top.
        MemoPolygon source({{{0, 0}, {2, 0}, {1, 5}}}, {{1, 2, c.angle}});
        PolygonWithHoles polygon;
        GS::Array<double> flags;
        polygon.BuildFromMemo(source.memo, source.counts, flags);
        // The layout is the arc start, then its generated 2s, then the two straight vertices with
        // 0. The quarter case gives 1, fifteen 2s, 0, 0.
        std::vector<double> expected(3 + c.generated, 2.0);
        // An arc that yields no generated points leaves its start vertex flagged 0, not 1.
        expected[0] = c.generated > 0 ? 1 : 0;
        expected[c.generated + 1] = 0;
        expected[c.generated + 2] = 0;
        EXPECT_EQ(Flags(flags), expected);
        EXPECT_EQ(polygon.GetOuter().GetSize(), 3 + c.generated);
    }
}

TEST_F(PolygonWithHolesTest, ReversedContourKeepsArcStartsOnTheirArcs) {
    // The half-circle shape drawn clockwise: arc from (0, 0) over (1, 1) to
    // (2, 0), then straight back.
    MemoPolygon clockwise({{{0, 0}, {2, 0}}}, {{1, 2, -Pi}});
    MemoPolygon counterClockwise({{{0, 0}, {2, 0}}}, {{2, 3, Pi}});
    PolygonWithHoles reversed, direct;
    GS::Array<double> reversedFlags, directFlags;
    reversed.BuildFromMemo(clockwise.memo, clockwise.counts, reversedFlags);
    direct.BuildFromMemo(counterClockwise.memo, counterClockwise.counts, directFlags);

    Points expected;
    for (const API_Coord& p : direct.GetOuter())
        expected.push_back(p);
    // Once the contour is reversed it must match the counter-clockwise drawing point for point,
    // with the arc start still flagged 1 in second place.
    ExpectPoints(reversed.GetOuter(), expected);
    EXPECT_EQ(Flags(reversedFlags), ArcFlags(31));
    EXPECT_GT(PolygonWithHoles::SignedArea(reversed.GetOuter()), 0.0);
}

TEST_F(PolygonWithHolesTest, HolesAreCounterClockwiseAndTheirFlagsFollowTheOuter) {
    // The coordinates are the placeholder 0, the outer 1 to 4 and its closing point 5, hole one 6
    // to 9 and its closing point 10, then hole two 11 to 13. The arc record 11 to 12 therefore
    // curves the triangle's edge from (15, 15) to (17, 15).
    MemoPolygon source({{{10, 10}, {20, 10}, {20, 20}, {10, 20}},
                        {{12, 12}, {12, 14}, {14, 14}, {14, 12}}, // clockwise
                        {{15, 15}, {17, 15}, {16, 17}}},
                       {{11, 12, 0.3}});
    PolygonWithHoles polygon;
    GS::Array<double> flags;
    polygon.BuildFromMemo(source.memo, source.counts, flags);
    ExpectPoints(polygon.GetOuter(), {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    ASSERT_EQ(polygon.GetHoles().GetSize(), 2u);
    // The clockwise hole comes back reversed and moved by the same (-10, -10) as the outer.
    ExpectPoints(polygon.GetHoles()[0], {{2, 2}, {4, 2}, {4, 4}, {2, 4}});
    // The index here counts holes only: 0 is the square, 1 is the triangle.
    EXPECT_EQ(polygon.GetContourVertexCount(0), 4u);
    // 0.3 rad: ceil(0.3 / 2pi * 64) = 4 steps, 3 generated points.
    EXPECT_EQ(polygon.GetContourVertexCount(1), 6u);
    // The flags run on through every contour in order: four 0s for the outer, four for the square,
    // then 1, 2, 2, 2, 0, 0 for the triangle.
    EXPECT_EQ(Flags(flags), (std::vector<double>{0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 2, 0, 0}));
}

// The point added first is gone afterwards, so a failed build still clears what the polygon held
// before.
TEST_F(PolygonWithHolesTest, MemoWithoutPolygonGivesNothing) {
    PolygonWithHoles polygon;
    polygon.AddPoint({1, 1});
    GS::Array<double> flags;
    EXPECT_FALSE(polygon.BuildFromMemo(HostElementMemo{}, API_Polygon{}, flags));
    EXPECT_TRUE(polygon.GetOuter().IsEmpty());
    EXPECT_TRUE(flags.IsEmpty());
}

TEST_F(PolygonWithHolesTest, SignedAreaAndFlagReversal) {
    // The 4 x 2 rectangle gives +8 counter-clockwise and -8 clockwise; one point or none encloses
    // nothing.
    EXPECT_DOUBLE_EQ(PolygonWithHoles::SignedArea({{0, 0}, {4, 0}, {4, 2}, {0, 2}}), 8.0);
    EXPECT_DOUBLE_EQ(PolygonWithHoles::SignedArea({{0, 0}, {0, 2}, {4, 2}, {4, 0}}), -8.0);
    EXPECT_EQ(PolygonWithHoles::SignedArea({{3, 4}}), 0.0);
    EXPECT_EQ(PolygonWithHoles::SignedArea({}), 0.0);

    // Sequences of zero, one or two flags come back as they were. In the five-flag case the first
    // 0 stays, the 1 moves from second to last place, and the trailing 0 moves to second.
    const std::vector<std::vector<double>> in{{}, {1}, {1, 2}, {0, 1, 2, 2, 0}};
    const std::vector<std::vector<double>> out{{}, {1}, {1, 2}, {0, 0, 2, 2, 1}};
    for (std::size_t i = 0; i < in.size(); ++i) {
        GS::Array<double> flags;
        for (double f : in[i])
            flags.Push(f);
        ReverseVertexFlags(flags);
        EXPECT_EQ(Flags(flags), out[i]);
    }
}

// A 4 x 2 rectangle with a 1 x 1 hole at (1, 0.5).
PolygonWithHoles RectangleWithHole() {
    PolygonWithHoles polygon;
    for (API_Coord p : Points{{0, 0}, {4, 0}, {4, 2}, {0, 2}})
        polygon.AddPoint(p);
    PolygonWithHoles::Contour hole{{1, 0.5}, {2, 0.5}, {2, 1.5}, {1, 1.5}};
    polygon.AddHole(hole);
    EXPECT_TRUE(hole.IsEmpty());
    return polygon;
}

TEST_F(PolygonWithHolesTest, TransformsMoveEveryContour) {
    struct Case {
        const char* name;
        void (*change)(PolygonWithHoles&);
        Points outer;
        Points hole;
    };
    const Case cases[] = {
        {"translate",
         [](PolygonWithHoles& p) { p.Translate(1, -1); },
         {{1, -1}, {5, -1}, {5, 1}, {1, 1}},
         {{2, -0.5}, {3, -0.5}, {3, 0.5}, {2, 0.5}}},
        {"rotate a quarter",
         [](PolygonWithHoles& p) { p.Rotate(Pi / 2); },
         {{0, 0}, {0, 4}, {-2, 4}, {-2, 0}},
         {{-0.5, 1}, {-0.5, 2}, {-1.5, 2}, {-1.5, 1}}},
        {"scale",
         [](PolygonWithHoles& p) { p.Scale(0.5, 2); },
         {{0, 0}, {2, 0}, {2, 4}, {0, 4}},
         {{0.5, 1}, {1, 1}, {1, 3}, {0.5, 3}}},
        {"offset one hole vertex",
         [](PolygonWithHoles& p) {
             // Only hole 0, vertex 2 moves, from (2, 1.5) to (2 - 0.5, 1.5 - 1) = (1.5, 0.5).
             p.OffsetHoleVertex(0, 2, {0.5, 1});
         },
         {{0, 0}, {4, 0}, {4, 2}, {0, 2}},
         {{1, 0.5}, {2, 0.5}, {1.5, 0.5}, {1, 1.5}}},
        {"mirror one hole vertex",
         [](PolygonWithHoles& p) {
             // Only the x of hole 0, vertex 1 changes, from 2 to 5; its y and every other vertex
             // stay.
             p.SetHoleVertexX(0, 1, {10, 7}, {3, 9});
         },
         {{0, 0}, {4, 0}, {4, 2}, {0, 2}},
         {{1, 0.5}, {5, 0.5}, {2, 1.5}, {1, 1.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PolygonWithHoles polygon = RectangleWithHole();
        c.change(polygon);
        ExpectPoints(polygon.GetOuter(), c.outer);
        ASSERT_EQ(polygon.GetHoles().GetSize(), 1u);
        ExpectPoints(polygon.GetHoles()[0], c.hole);
    }
}

// Transforms on a polygon with no points leave it empty and must not fail.
TEST_F(PolygonWithHolesTest, TransformsOfAnEmptyPolygonChangeNothing) {
    PolygonWithHoles polygon;
    polygon.Translate(1, 2);
    polygon.Rotate(0.5);
    polygon.Scale(3, 4);
    EXPECT_TRUE(polygon.GetOuter().IsEmpty());
    EXPECT_TRUE(polygon.GetHoles().IsEmpty());

    // An empty hole stays empty and still counts its closing row.
    PolygonWithHoles::Contour none;
    polygon.AddHole(none);
    polygon.Rotate(0.5);
    // The empty hole still counts as a contour, which has zero vertices.
    EXPECT_EQ(polygon.GetContourVertexCount(0), 0u);
    ParamList params({"et_coords"});
    ASSERT_EQ(polygon.WriteEtCoords(params.handle), NoError);
    // Each contour adds a closing row even with no vertices, so the empty outer and the empty hole
    // give 2 rows, here all zeros.
    EXPECT_EQ(params.Record(0).dim1, 2);
    EXPECT_EQ(params.Cells(0), std::vector<double>(6, 0.0));
}

TEST_F(PolygonWithHolesTest, EtCoordsRowsCloseEveryContour) {
    // Every record starts with one row {5, 5, 5}, so any record the writer touched would show it.
    ParamList params({"other", "et_coords", "et_coords"}, {5, 5, 5});
    const PolygonWithHoles polygon = RectangleWithHole();
    ASSERT_EQ(polygon.WriteEtCoords(params.handle), NoError);
    EXPECT_EQ(params.Record(1).dim1, 10);
    EXPECT_EQ(params.Record(1).dim2, 3);
    // Each vertex row is {0, x, y}. Each contour ends with a row {-1, first x, first y}: 4 + 1
    // rows for the outer and 4 + 1 for the hole give 10.
    EXPECT_EQ(params.Cells(1), (std::vector<double>{0, 0, 0,   0,  4, 0,   0, 4, 2,   //
                                                    0, 0, 2,   -1, 0, 0,              //
                                                    0, 1, 0.5, 0,  2, 0.5, 0, 2, 1.5, //
                                                    0, 1, 1.5, -1, 1, 0.5}));
    // Only the first record of that name is written.
    EXPECT_EQ(params.Record(2).dim1, 1);
    EXPECT_EQ(params.Cells(2), (std::vector<double>{5, 5, 5}));
    EXPECT_EQ(params.Cells(0), (std::vector<double>{5, 5, 5}));
}

TEST_F(PolygonWithHolesTest, FlagWriterTakesAndConsumesTheFlags) {
    // The 0.3 rad arc on the outer's first edge gives 3 generated points, so the outer has 6
    // vertices and the hole triangle 3.
    MemoPolygon source({{{0, 0}, {2, 0}, {1, 5}}, {{0.5, 1}, {1.5, 1}, {1, 2}}}, {{1, 2, 0.3}});
    PolygonWithHoles polygon;
    GS::Array<double> flags;
    polygon.BuildFromMemo(source.memo, source.counts, flags);
    ParamList params({"et_coords"});
    ASSERT_EQ(polygon.WriteEtCoordsWithFlags(params.handle, flags), NoError);
    // The flags are used up by the writer: the array is empty afterwards.
    EXPECT_TRUE(flags.IsEmpty());
    EXPECT_EQ(params.Record(0).dim1, (6 + 1) + (3 + 1));
    const std::vector<double> cells = params.Cells(0);
    ASSERT_EQ(cells.size(), 11u * 3);
    // The outer's flags 1, 2, 2, 2, 0, 0 are followed by its closing -1, then the hole's three 0s
    // and its closing -1.
    const std::vector<double> flagColumn{1, 2, 2, 2, 0, 0, -1, 0, 0, 0, -1};
    for (std::size_t row = 0; row < flagColumn.size(); ++row)
        EXPECT_EQ(cells[row * 3], flagColumn[row]) << "row " << row;
    EXPECT_EQ(cells[6 * 3 + 1], 0.0); // the outer closes on its first vertex
    // The hole closes on its first vertex (0.5, 1); no shift shows here because the outer already
    // starts at the origin.
    EXPECT_EQ(cells[10 * 3 + 1], 0.5);
    EXPECT_EQ(cells[10 * 3 + 2], 1.0);

    // The plain writer puts 0 in every vertex row.
    ASSERT_EQ(polygon.WriteEtCoords(params.handle), NoError);
    EXPECT_EQ(params.Cells(0)[0], 0.0);
    EXPECT_EQ(params.Cells(0)[3], 0.0);
}

TEST_F(PolygonWithHolesTest, EmptyPolygonCountsOneRowAndWritesNone) {
    // The record starts with 2 rows and 6 cells.
    ParamList params({"et_coords"}, {7, 8, 9, 7, 8, 9});
    ASSERT_EQ(PolygonWithHoles().WriteEtCoords(params.handle), NoError);
    EXPECT_EQ(params.Record(0).dim1, 1);
    EXPECT_EQ(params.Record(0).dim2, 3);
    // dim1 drops to 1 and the handle shrinks to one row, but its cells keep 7, 8, 9: one row is
    // counted and none is written.
    EXPECT_EQ(params.Cells(0), (std::vector<double>{7, 8, 9}));
}

TEST_F(PolygonWithHolesTest, WritersLeaveOtherListsAlone) {
    const PolygonWithHoles polygon = RectangleWithHole();
    // Names are matched exactly: a longer name and a different letter case both count as missing,
    // and neither record changes.
    ParamList without({"et_coordsX", "ET_COORDS"}, {1, 2, 3});
    EXPECT_EQ(polygon.WriteEtCoords(without.handle), Rf::ParamMissing);
    EXPECT_EQ(without.Cells(0), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(without.Record(1).dim1, 1);

    // A record of that name that holds a single number is not an array.
    ParamList single({"et_coords"}, {1, 2, 3});
    API_AddParType& record = reinterpret_cast<API_AddParType*>(*single.handle)[0];
    GSHandle array = record.value.array;
    record.typeMod = API_ParSimple;
    // Even a refused write empties the flags and leaves the record's array handle as it was.
    GS::Array<double> flags{1, 2};
    EXPECT_EQ(polygon.WriteEtCoordsWithFlags(single.handle, flags), Rf::ParamRefused);
    EXPECT_TRUE(flags.IsEmpty());
    EXPECT_EQ(record.value.array, array);
    // Restores the array kind so that the ParamList destructor frees this record's array handle.
    record.typeMod = API_ParArray;
}

} // namespace
