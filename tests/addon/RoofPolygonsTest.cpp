// Roof-plane outlines: the memo polygon to kit data and back, the largest of
// several pieces, and skylight holes cut out through the stand-in host.
#include "AddonHost.h"

#include "generation/RoofPolygons.h"
#include "host/HostCalls.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using Points = std::vector<API_Coord>;

// Copies the records byte for byte into a new host handle sized exactly records.size() *
// sizeof(T). An empty vector gives a zero-byte handle, and nothing is copied into it.
template <typename T> GSHandle HandleOf(const std::vector<T>& records) {
    const int64_t bytes = static_cast<int64_t>(records.size() * sizeof(T));
    GSHandle handle = HostNewHandle(bytes);
    if (bytes > 0)
        std::memcpy(*handle, records.data(), static_cast<std::size_t>(bytes));
    return handle;
}

// Reads a handle back as whole records. The count is the handle's byte size divided by sizeof(T),
// so trailing bytes that do not fill a record are dropped; for example, a 40-byte handle of 8-byte
// records gives 5 items.
template <typename T> std::vector<T> Items(GSHandle h) {
    std::vector<T> out(static_cast<std::size_t>(HostHandleSize(h)) / sizeof(T));
    if (!out.empty())
        std::memcpy(out.data(), *h, out.size() * sizeof(T));
    return out;
}

// A memo polygon in the host's layout, given back when it goes.
struct Memo {
    // Lays the contours out as the host does. Coordinate 0 is a dummy {0, 0}, each contour is
    // closed by repeating its first point, and ends starts with 0 and then holds the index of each
    // closing point. For one 4-point square: coords has 6 entries, ends is {0, 5}, nCoords is 5
    // and nSubPolys is 1. For two 4-point contours: ends is {0, 5, 10} and nCoords is 10.
    Memo(const std::vector<Points>& contours, const std::vector<PolyArcRec>& arcs = {}) {
        Points coords(1, API_Coord{0, 0});
        std::vector<int32_t> ends(1, 0);
        for (const Points& c : contours) {
            coords.insert(coords.end(), c.begin(), c.end());
            coords.push_back(c.front());
            ends.push_back(static_cast<int32_t>(coords.size()) - 1);
        }
        memo.coords = HandleOf(coords);
        memo.pends = HandleOf(ends);
        // The arc handle is made only when there are arcs, so a memo without arcs has no parcs.
        if (!arcs.empty())
            memo.parcs = HandleOf(arcs);
        counts.nCoords = static_cast<int32_t>(coords.size()) - 1;
        counts.nSubPolys = static_cast<int32_t>(ends.size()) - 1;
        counts.nArcs = static_cast<int32_t>(arcs.size());
    }
    Memo() = default;
    // Every handle the memo holds must dispose without error, whether this constructor filled it
    // or a conversion filled it into a default-constructed Memo.
    ~Memo() { EXPECT_EQ(HostDisposeMemo(&memo), NoError); }
    HostElementMemo memo{};
    API_Polygon counts{}; // as the element's record gives them
};

// Pairs the kit's init and free calls so each case's polygon data is released even when an
// assertion returns early.
struct Data {
    Data() { Geometry::InitPolygon2DData(&data); }
    ~Data() { Geometry::FreePolygon2DData(&data); }
    Geometry::Polygon2DData data;
};

// An axis-aligned square with one outline of four vertices, starting at (x0, y0) and turning
// counterclockwise, with no holes; its area is size squared.
Geometry::Polygon2D Square(double x0, double y0, double size) {
    Geometry::Contour2D c;
    c.vertices = {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
    return Geometry::Polygon2D(c, {});
}

class RoofPolygonsTest : public AddonTest {
  protected:
    // A roof with a skylight whose hole is the given contour.
    API_Guid AddSkylight(const Points& hole) {
        const API_Guid roof = project().AddElement(API_RoofID);
        const API_Guid g = project().AddElement(API_SkylightID);
        hostsim::Element* e = project().Find(g);
        e->skylight.owner = roof;
        // Builds the hole in the same layout as Memo: dummy point 0, the contour closed by its
        // first point, and ends {0, n + 1} for n hole points.
        e->polygon = hostsim::PlanPolygon{};
        e->polygon.coords.push_back({0, 0});
        e->polygon.contourEnds.push_back(0);
        for (const auto& p : hole)
            e->polygon.coords.push_back(p);
        e->polygon.coords.push_back(hole.front());
        e->polygon.contourEnds.push_back(static_cast<int32_t>(e->polygon.coords.size()) - 1);
        // The polygon was edited in place, so the element's shape is refreshed from it before the
        // skylight is used.
        hostsim::RefreshShape(project(), *e);
        return g;
    }
};

} // namespace

// Memo to data and back gives the same polygon: coordinates, contour ends
// and arcs (the arcs move to the kit's numbering from 1 and back).
TEST_F(RoofPolygonsTest, MemoAndDataConversionsMirrorEachOther) {
    struct Case {
        const char* name;
        std::vector<Points> contours;
        std::vector<PolyArcRec> arcs;
    };
    const std::vector<Case> cases = {
        {"square", {{{0, 0}, {4, 0}, {4, 3}, {0, 3}}}, {}},
        {"with a hole and an arc",
         {{{0, 0}, {6, 0}, {6, 5}, {0, 5}}, {{2, 2}, {3, 2}, {3, 3}, {2, 3}}},
         {{2, 3, 0.5}}},
        {"two arcs", {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}, {{1, 2, -0.3}, {3, 4, 0.7}}},
    };
    for (const Case& c : cases) {
        Memo in(c.contours, c.arcs);
        Data data;
        ASSERT_EQ(MemoToPolygon2DData(in.memo, in.counts, &data.data), NoError) << c.name;
        // The kit data counts the closing points but not the dummy coordinate 0. The square's memo
        // has 6 coordinates and nVertices is 5.
        EXPECT_EQ(data.data.nVertices + 1,
                  static_cast<int32_t>(Items<API_Coord>(in.memo.coords).size()));
        EXPECT_EQ(data.data.nContours, static_cast<int32_t>(c.contours.size())) << c.name;
        EXPECT_EQ(data.data.nArcs, static_cast<int32_t>(c.arcs.size())) << c.name;
        EXPECT_TRUE(data.data.status & Geometry::Polygon2DData_BoundBoxValid);
        // Every case's outer contour starts at x = 0, so the bounding box must begin there.
        EXPECT_DOUBLE_EQ(data.data.boundBox.xMin, 0.0);

        Memo out;
        API_Polygon counts{};
        ASSERT_EQ(Polygon2DDataToMemo(data.data, &counts, &out.memo), NoError) << c.name;
        EXPECT_EQ(counts.nCoords, data.data.nVertices);
        EXPECT_EQ(counts.nSubPolys, data.data.nContours);
        EXPECT_EQ(counts.nArcs, static_cast<int32_t>(c.arcs.size()));
        const auto a = Items<API_Coord>(in.memo.coords), b = Items<API_Coord>(out.memo.coords);
        ASSERT_EQ(a.size(), b.size()) << c.name;
        // Index 0 is the dummy coordinate and is not compared.
        for (std::size_t i = 1; i < a.size(); ++i) {
            EXPECT_EQ(a[i].x, b[i].x) << c.name << " " << i;
            EXPECT_EQ(a[i].y, b[i].y) << c.name << " " << i;
        }
        EXPECT_EQ(Items<int32_t>(in.memo.pends), Items<int32_t>(out.memo.pends)) << c.name;
        const auto arcsIn = Items<PolyArcRec>(in.memo.parcs);
        const auto arcsOut = Items<PolyArcRec>(out.memo.parcs);
        ASSERT_EQ(arcsIn.size(), arcsOut.size()) << c.name;
        for (std::size_t i = 0; i < arcsIn.size(); ++i) {
            EXPECT_EQ(arcsIn[i].begIndex, arcsOut[i].begIndex);
            EXPECT_EQ(arcsIn[i].endIndex, arcsOut[i].endIndex);
            EXPECT_EQ(arcsIn[i].arcAngle, arcsOut[i].arcAngle);
        }
        // The conversion goes through the kit's polygon unchanged too.
        GS::Array<Geometry::Polygon2D> kit;
        ASSERT_EQ(Geometry::ConvertPolygon2DDataToPolygon2D(kit, data.data), NoError) << c.name;
        ASSERT_EQ(kit.GetSize(), 1u);
        // One polygon results, with one hole for each contour after the first; the "with a hole"
        // case gives 1.
        EXPECT_EQ(kit[0].holes.size(), c.contours.size() - 1) << c.name;
    }
}

// The largest piece is taken out of the array; on equal areas the first.
TEST_F(RoofPolygonsTest, TakeLargestPolygonTakesTheFirstOfTheGreatestArea) {
    GS::Array<Geometry::Polygon2D> none;
    // An empty array gives an empty polygon rather than failing.
    EXPECT_TRUE(TakeLargestPolygon(none).IsEmpty());

    GS::Array<Geometry::Polygon2D> pieces;
    pieces.Push(Square(0, 0, 1));
    pieces.Push(Square(10, 0, 3));
    pieces.Push(Square(20, 0, 3));
    pieces.Push(Square(30, 0, 2));
    // The areas are 1, 9, 9 and 4. The first square of area 9 (at x = 10) wins the tie and is
    // removed, so 3 pieces remain and the other square of area 9 moves to index 1.
    const Geometry::Polygon2D largest = TakeLargestPolygon(pieces);
    EXPECT_EQ(largest.outline.vertices[0].x, 10.0);
    ASSERT_EQ(pieces.GetSize(), 3u);
    EXPECT_EQ(pieces[1].outline.vertices[0].x, 20.0);
    // The second call takes the square at x = 20, whose 9 beats 1 and 4, and leaves 2 pieces.
    EXPECT_EQ(TakeLargestPolygon(pieces).outline.vertices[0].x, 20.0);
    EXPECT_EQ(pieces.GetSize(), 2u);
}

// A hole inside the plane stays a hole; a hole that cuts the plane in two
// leaves the larger side; a hole that covers the plane changes nothing; a
// hole the host cannot give fails the plane (it would be reinforced across
// the skylight).
TEST_F(RoofPolygonsTest, SkylightHolesAreCutOutOfThePlane) {
    // The plane is 10 by 4, area 40. An inside 1 by 1 hole leaves 39 with one hole. A strip at x
    // 7..8 splits it into 28 and 8; a strip at x 2..3 splits it into 8 and 28; 28 is kept each
    // time. The corner square overlaps only 9..10 by 3..4, which leaves a notch of area 39 and no
    // hole. A covering hole leaves all 40.
    const Points plane = {{0, 0}, {10, 0}, {10, 4}, {0, 4}};
    struct Case {
        const char* name;
        Points hole;
        double area;
        std::size_t holes;
    };
    const std::vector<Case> cases = {
        {"inside", {{2, 1}, {3, 1}, {3, 2}, {2, 2}}, 39.0, 1},
        {"across, the left side larger", {{7, -1}, {8, -1}, {8, 5}, {7, 5}}, 28.0, 0},
        {"across, the right side larger", {{2, -1}, {3, -1}, {3, 5}, {2, 5}}, 28.0, 0},
        {"over a corner", {{9, 3}, {11, 3}, {11, 5}, {9, 5}}, 39.0, 0},
        {"covering it", {{-1, -1}, {11, -1}, {11, 5}, {-1, 5}}, 40.0, 0},
    };
    for (const Case& c : cases) {
        GS::Array<API_Guid> skylights;
        skylights.Push(AddSkylight(c.hole));
        Memo in({plane});
        Data data;
        ASSERT_EQ(MemoToPolygon2DData(in.memo, in.counts, &data.data), NoError);
        // One guid the host cannot resolve must fail the whole subtraction.
        GS::Array<API_Guid> unknown = skylights;
        unknown.Push(APINULLGuid);
        EXPECT_NE(SubtractSkylightHoles(&data.data, unknown), NoError) << c.name;
        // The data is rebuilt from the memo, so the real subtraction starts from the whole plane
        // whatever the failed call left behind.
        ASSERT_EQ(MemoToPolygon2DData(in.memo, in.counts, &data.data), NoError);
        ASSERT_EQ(SubtractSkylightHoles(&data.data, skylights), NoError) << c.name;
        GS::Array<Geometry::Polygon2D> result;
        ASSERT_EQ(Geometry::ConvertPolygon2DDataToPolygon2D(result, data.data), NoError);
        ASSERT_EQ(result.GetSize(), 1u) << c.name;
        EXPECT_NEAR(result[0].CalcArea(), c.area, 1e-9) << c.name;
        EXPECT_EQ(result[0].holes.size(), c.holes) << c.name;
    }
}
