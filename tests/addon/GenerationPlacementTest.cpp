// Where generated objects lie on slabs, roofs and roof planes, the wall
// sides a layer follows, the definition checks, and the objects made
// in-process on the stand-in host's elements.
#include "AddonHost.h"

#include "RfObjectParameters.h"
#include "generation/ElementPlacement.h"
#include "generation/ParamList.h"
#include "generation/ReinforcementCommand.h"
#include "generation/ReinforcementPlacement.h"
#include "generation/WallSides.h"
#include "host/HostHandle.h"
#include "host/LibraryParts.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double Pi = 3.14159265358979323846;
namespace Rf = RfObjectParameters;

class GenerationPlacementTest : public AddonTest {
  protected:
    API_Guid AddSlab(const hostsim::PlanPolygon& polygon, double level, double offsetFromTop) {
        const API_Guid g = project().AddElement(API_SlabID, 1, 0, "slab");
        hostsim::Element* e = project().Find(g);
        e->polygon = polygon;
        e->slab.level = level;
        e->slab.offsetFromTop = offsetFromTop;
        e->slab.thickness = 0.2;
        hostsim::RefreshShape(project(), *e);
        return g;
    }
    HostElementRecord Record(const API_Guid& g) {
        HostElementRecord r{};
        r.header.guid = g;
        EXPECT_EQ(HostGetElement(&r), NoError);
        return r;
    }
    // The default parameters of a library part, as a list the test owns.
    ParamList DefaultsOf(const char* part) {
        const hostsim::LibPart* p = project().FindPart(part);
        EXPECT_NE(p, nullptr);
        const API_Guid g = project().AddObject(part, {0, 0});
        HostMemo memo;
        EXPECT_EQ(HostGetElementMemo(&g, memo.Get(), APIMemoMask_AddPars), NoError);
        ParamList list(memo->params);
        memo->params = nullptr;
        API_Guid gone = g;
        EXPECT_EQ(HostDeleteElements(&gone, 1), NoError);
        return list;
    }
};

hostsim::PlanPolygon Polygon(const std::vector<std::vector<API_Coord>>& contours) {
    hostsim::PlanPolygon p;
    p.coords.push_back({0, 0});
    p.contourEnds.push_back(0);
    for (const auto& c : contours) {
        p.coords.insert(p.coords.end(), c.begin(), c.end());
        p.coords.push_back(c.front());
        p.contourEnds.push_back(static_cast<int32_t>(p.coords.size()) - 1);
    }
    return p;
}

} // namespace

// A slab's object: at memo coordinate 1, turned along the first edge of the
// counter-clockwise outline, at the top face; the outline in the object's
// frame starts at its origin and runs along x. A clockwise outline is
// reversed first, so the rotation follows the vertex after the first one
// after the reversal.
TEST_F(GenerationPlacementTest, SlabObjectLiesOnTheTopAlongTheFirstEdge) {
    struct Case {
        const char* name;
        std::vector<API_Coord> outline;
        double angle;
    };
    const std::vector<Case> cases = {
        {"counter-clockwise", {{1, 1}, {5, 1}, {5, 4}, {1, 4}}, 0.0},
        {"clockwise", {{1, 1}, {1, 4}, {5, 4}, {5, 1}}, 0.0},
        {"turned", {{1, 1}, {4, 4}, {1, 7}, {-2, 4}}, Pi / 4},
    };
    for (const Case& c : cases) {
        const API_Guid g = AddSlab(Polygon({c.outline}), 3.0, 0.05);
        HostMemo memo;
        ASSERT_EQ(HostGetElementMemo(&g, memo.Get(), APIMemoMask_Polygon), NoError);
        ObjectPlacement placement;
        ASSERT_TRUE(PlaceOnSlab(Record(g).slab, *memo, &placement)) << c.name;
        EXPECT_EQ(placement.pos.x, 1.0) << c.name;
        EXPECT_EQ(placement.pos.y, 1.0) << c.name;
        EXPECT_NEAR(placement.angle, c.angle, 1e-12) << c.name;
        EXPECT_DOUBLE_EQ(placement.level, 3.05) << c.name;
        EXPECT_EQ(placement.thickness, 0.2);
        const auto& outer = placement.outline.GetOuter();
        ASSERT_EQ(outer.GetSize(), 4u) << c.name;
        EXPECT_NEAR(outer[0].x, 0.0, 1e-12);
        EXPECT_NEAR(outer[1].y, 0.0, 1e-12) << c.name;
        EXPECT_GT(outer[1].x, 0.0) << c.name;
        EXPECT_EQ(placement.flags.GetSize(), 4u);
    }
}

// A roof's object: along the pivot line, its outline stretched into the
// roof plane, its elevation from the pivot line's level by the signed
// distance of the position; the side flag gives the sign of the slope.
TEST_F(GenerationPlacementTest, RoofObjectFollowsThePivotLineAndTheSlope) {
    const double slope = Pi / 6;
    for (const bool side : {false, true}) {
        API_RoofType roof{};
        roof.baseLineBeg = {0, 10};
        roof.baseLineEnd = {6, 10};
        roof.angle = slope;
        roof.posSign = side;
        roof.level = 2.7;
        roof.thickness = 0.25;
        HostElementMemo memo{};
        std::vector<API_Coord> coords = {{0, 0}, {0, 12}, {6, 12}, {6, 14}, {0, 14}, {0, 12}};
        std::vector<int32_t> ends = {0, 5};
        memo.coords = HostNewHandle(coords.size() * sizeof(API_Coord));
        std::memcpy(*memo.coords, coords.data(), coords.size() * sizeof(API_Coord));
        memo.pends = HostNewHandle(ends.size() * sizeof(int32_t));
        std::memcpy(*memo.pends, ends.data(), ends.size() * sizeof(int32_t));
        const API_Polygon counts{5, 1, 0};
        ObjectPlacement p;
        ASSERT_TRUE(PlaceOnRoof(roof, counts, memo, &p));
        EXPECT_EQ(HostDisposeMemo(&memo), NoError);
        const double X = side ? 1.0 : -1.0;
        // (0, 12) lies 2 left of the pivot line: signed distance -2.
        EXPECT_DOUBLE_EQ(p.level, 2.7 + 2 * std::tan(slope) * X + 0.25 / std::cos(slope));
        EXPECT_DOUBLE_EQ(p.ironAngleY, slope * X);
        EXPECT_EQ(p.angle, 0.0);
        double yMax = 0;
        for (const auto& v : p.outline.GetOuter())
            yMax = std::fmax(yMax, v.y);
        EXPECT_NEAR(yMax, 2.0 / std::cos(slope), 1e-12);
    }
}

// The side pick's geometry: the trimmed side, the tie that picks side B, and
// the orientation against the reference line.
TEST_F(GenerationPlacementTest, WallSideSegmentsAreTrimmedAndOriented) {
    // Side B is shorter and starts later: side A is trimmed to face it.
    const API_Sector a = PickWallSideSegment({0, 0}, {10, 0}, {2, 1}, {8, 1});
    EXPECT_EQ(a.s1.x, 2.0);
    EXPECT_EQ(a.s2.x, 8.0);
    // A facing side that reaches beyond keeps the near side's own ends.
    const API_Sector b = PickWallSideSegment({2, 1}, {8, 1}, {0, 0}, {10, 0});
    EXPECT_EQ(b.s1.x, 2.0);
    EXPECT_EQ(b.s2.x, 8.0);

    const WallSidePoints sides{{0, -0.1}, {5, -0.1}, {0, 0.2}, {5, 0.2}};
    EXPECT_TRUE(ClickChoosesSideA(sides, {2, -0.5}));
    EXPECT_FALSE(ClickChoosesSideA(sides, {2, 0.5}));
    EXPECT_FALSE(ClickChoosesSideA(sides, {2, 0.05})) << "midway picks side B";

    // Side A lies right of the reference line (0,0)->(5,0): reversed; side B
    // left of it: kept.
    const API_Sector right = WallSideSegment(sides, true, {0, 0}, {5, 0});
    EXPECT_EQ(right.s1.x, 5.0);
    EXPECT_EQ(right.s2.x, 0.0);
    const API_Sector left = WallSideSegment(sides, false, {0, 0}, {5, 0});
    EXPECT_EQ(left.s1.x, 0.0);
    EXPECT_EQ(left.s2.x, 5.0);
    // A side on the reference line follows the opposite side's rule.
    const WallSidePoints onLine{{0, 0}, {5, 0}, {0, 0.3}, {5, 0.3}};
    const API_Sector onRef = WallSideSegment(onLine, true, {0, 0}, {5, 0});
    EXPECT_EQ(onRef.s1.x, 5.0);
}

// "iPosition" against the command mode, the value rounded.
TEST_F(GenerationPlacementTest, PositionRulesPerMode) {
    struct Case {
        int32_t mode;
        bool mesh;
        double position;
        bool fits;
        bool rewrite;
    };
    const std::vector<Case> cases = {
        {GenerationModeSlab, false, 1.0, true, false},
        {GenerationModeSlab, true, 1.4, true, false},
        {GenerationModeSlab, true, 2.0, false, false},
        {GenerationModeWall, false, 2.6, true, false},
        {GenerationModeWall, true, 2.0, true, false},
        {GenerationModeWall, false, 3.6, false, false},
        {GenerationModeWall, false, 1.0, false, false},
        {GenerationModeRoof, true, 0.0, true, false},
        {GenerationModeRoof, true, 1.0, false, false},
        {GenerationModeRoof, false, 1.0, true, true},
    };
    for (const Case& c : cases) {
        bool rewrite = false;
        EXPECT_EQ(PositionFitsMode(c.mode, c.mesh, c.position, &rewrite), c.fits)
            << c.mode << " " << c.position;
        EXPECT_EQ(rewrite, c.rewrite) << c.mode << " " << c.position;
    }
}

// A copied parameter list owns its own value arrays: changing the copy
// leaves the source alone, and both go back to the host.
TEST_F(GenerationPlacementTest, CopiedParameterListsShareNoArrays) {
    LoadLibrary();
    ParamList source = DefaultsOf("rf_mesh");
    ParamList copy = ParamList::CopyOf(source.Get());
    ASSERT_TRUE(copy.Ok());
    HostElementMemo c = copy.AsMemo(), s = source.AsMemo();
    const double rows[] = {0, 1, 2};
    ASSERT_EQ(Rf::WriteNumberArray(c, "et_coords", 1, 3, rows), NoError);
    Rf::NumberArray fromSource, fromCopy;
    ASSERT_EQ(Rf::ReadNumberArray(s, "et_coords", &fromSource), NoError);
    ASSERT_EQ(Rf::ReadNumberArray(c, "et_coords", &fromCopy), NoError);
    EXPECT_EQ(fromSource.rows, 0);
    EXPECT_EQ(fromCopy.rows, 1);
}

// A slab gets one object at its top with its outline and placement
// parameters; the definition's own list keeps its values for the next
// element.
TEST_F(GenerationPlacementTest, SlabGetsOneObjectAndTheDefinitionStaysAsItWas) {
    LoadLibrary();
    const API_Guid slab = AddSlab(
        Polygon({{{0, 0}, {6, 0}, {6, 5}, {0, 5}}, {{2, 2}, {3, 2}, {3, 3}, {2, 3}}}), 3.0, 0.0);
    ParamList definition = DefaultsOf("rf_mesh");
    HostElementMemo d = definition.AsMemo();
    ASSERT_EQ(Rf::WriteNumber(d, "et_thickness", 9.0), NoError);
    API_ObjectType object{};
    object.libInd = project().FindPart("rf_mesh")->index;
    object.xRatio = object.yRatio = 1.0;
    const std::size_t before = project().elements.size();
    const PlacementResult r =
        PlaceReinforcementOnElement(slab, object, definition.Get(), API_Sector{{0, 0}, {0, 0}});
    EXPECT_EQ(r.created, 1);
    EXPECT_FALSE(r.failed);
    ASSERT_EQ(project().elements.size(), before + 1);
    const hostsim::Element& made = project().elements.back();
    EXPECT_EQ(made.object.libInd, object.libInd);
    EXPECT_DOUBLE_EQ(made.object.level, 3.0);
    EXPECT_EQ(made.story, 0);
    const hostsim::Param* thickness = hostsim::FindParam(made.params, "et_thickness");
    ASSERT_NE(thickness, nullptr);
    EXPECT_DOUBLE_EQ(thickness->number, 0.2);
    const hostsim::Param* coords = hostsim::FindParam(made.params, "et_coords");
    ASSERT_NE(coords, nullptr);
    EXPECT_EQ(coords->rows, 4 + 1 + 4 + 1); // outline and hole, each closed by a row
    double kept = 0;
    ASSERT_EQ(Rf::ReadNumber(d, "et_thickness", &kept), NoError);
    EXPECT_EQ(kept, 9.0);
    Rf::NumberArray untouched;
    ASSERT_EQ(Rf::ReadNumberArray(d, "et_coords", &untouched), NoError);
    EXPECT_EQ(untouched.rows, 0);
}

// An element that is neither wall, slab nor roof gets nothing and the user
// is told; an element that cannot be read gets nothing, silently.
TEST_F(GenerationPlacementTest, OtherElementsGetNothing) {
    LoadLibrary();
    const API_Guid beam = project().AddElement(API_BeamID);
    API_ObjectType object{};
    object.libInd = project().FindPart("rf_mesh")->index;
    const std::size_t before = project().elements.size();
    const API_Sector zero{{0, 0}, {0, 0}};
    EXPECT_EQ(PlaceReinforcementOnElement(beam, object, nullptr, zero).created, 0);
    EXPECT_EQ(PlaceReinforcementOnElement(APINULLGuid, object, nullptr, zero).created, 0);
    EXPECT_EQ(project().elements.size(), before);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"error: bad ac elem type"});
}
