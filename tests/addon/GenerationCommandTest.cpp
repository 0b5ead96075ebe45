// The generation command end to end on the stand-in host: the selection
// check, the definition loop in the object settings dialog, the wall side
// picks, the one undoable command, and the associative update and deletion
// that the loaded plug-in runs on the host's element events.
#include "GenerationFixture.h"

#include <cmath>
#include <utility>

namespace {

constexpr double Pi = 3.14159265358979323846;

class GenerationCommandTest : public GenerationTest {
  protected:
    // The object's point (its position at its elevation over its story)
    // lies on the top face of one of the roof's bodies: the face whose normal
    // points up.
    void ExpectOnTopFace(const hostsim::Element& roof, const hostsim::Element& object) {
        const hostsim::Story* story = project().FindStory(object.story);
        ASSERT_NE(story, nullptr);
        const API_Coord3D p{object.object.pos.x, object.object.pos.y,
                            story->level + object.object.level};
        std::vector<double> misses;
        for (const hostsim::ElementBody& body : roof.bodies) {
            for (std::size_t i = 0; i < body.polygons.size(); ++i) {
                const API_Coord3D& n = body.normals[i];
                if (n.z < 1e-6 || body.polygons[i].empty())
                    continue;
                const auto& edge = body.edges[std::abs(body.polygons[i][0]) - 1];
                const API_Coord3D& v = body.vertices[edge.vert1 - 1];
                const double off = n.x * (p.x - v.x) + n.y * (p.y - v.y) + n.z * (p.z - v.z);
                // Within the face's plan box, so that a neighbouring plane's
                // face does not count.
                double x0 = v.x, x1 = v.x, y0 = v.y, y1 = v.y;
                for (const int32_t ref : body.polygons[i]) {
                    if (ref == 0)
                        break;
                    const API_Coord3D& w = body.vertices[body.edges[std::abs(ref) - 1].vert1 - 1];
                    x0 = std::fmin(x0, w.x), x1 = std::fmax(x1, w.x);
                    y0 = std::fmin(y0, w.y), y1 = std::fmax(y1, w.y);
                }
                const bool inside =
                    p.x > x0 - 1e-9 && p.x < x1 + 1e-9 && p.y > y0 - 1e-9 && p.y < y1 + 1e-9;
                if (inside && std::fabs(off) < 1e-9)
                    return;
                misses.push_back(off);
            }
        }
        ADD_FAILURE() << "(" << p.x << ", " << p.y << ", " << p.z
                      << ") lies on no top face; off by " << ::testing::PrintToString(misses);
    }
};

} // namespace

// A slab: one mesh on its top with its outline, linked to the slab, the slab
// observed, one undo step; the settings dialog, alert and highlight as asked.
TEST_F(GenerationCommandTest, SlabGetsOneLinkedObjectInOneUndoStep) {
    Answer("select slab1\nsettings rf_mesh iPosition=1\nalert 1\n");
    CreateReinforcementForSelection(API_SlabID);
    const auto made = NewObjects();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->object.libInd, project().FindPart("rf_mesh")->index);
    EXPECT_DOUBLE_EQ(made[0]->object.level, 3.0);
    EXPECT_EQ(made[0]->object.pos.x, 0.0);
    EXPECT_DOUBLE_EQ(Param(made[0], "et_thickness"), 0.2);
    EXPECT_EQ(Param(made[0], "iPosition"), 1.0);
    EXPECT_EQ(hostsim::FindParam(made[0]->params, "et_coords")->rows, 10);
    const std::vector<API_Guid> linked = project().LinkedTo(G("slab1"));
    EXPECT_EQ(linked.back(), made[0]->guid);
    EXPECT_TRUE(project().IsObserved(G("slab1")));
    EXPECT_EQ(project().FindUserData(made[0]->guid), nullptr);
    ASSERT_EQ(UndoStepsKept(), 1u);
    EXPECT_EQ(journal().undoSteps.back().name, "[morvex] Reinforcement");
    EXPECT_TRUE(project().selection.empty());
    ASSERT_FALSE(journal().highlights.empty());
    EXPECT_TRUE(journal().highlights.back().entries.empty());
    EXPECT_TRUE(ReportTexts().empty()) << ::testing::PrintToString(ReportTexts());
}

// Refusals of the selection check: each ends the command with its message
// and makes nothing.
TEST_F(GenerationCommandTest, SelectionRefusalsMakeNothing) {
    struct Case {
        const char* name;
        const char* setup;
        int32_t type;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"nothing selected", "select none\n", API_SlabID, "Select slab element(s)!"},
        {"a wall among slabs", "select slab1 wall1\n", API_SlabID, "Select slab element(s)!"},
        {"a slab under the Roof command", "select slab1\n", API_RoofID, "Select roof element(s)!"},
        {"a curved wall leaning", "change wall2 slantAlpha 1.5709963267948966\nselect wall2\n",
         API_WallID, "Error: the plane of the selected wall is not vertical."},
        {"a curved wall drawn clockwise leaning",
         "change wall2 arcAngle -1.0471975511965976\nchange wall2 slantAlpha 1.4\nselect wall2\n",
         API_WallID, "Error: the plane of the selected wall is not vertical."},
        {"a wall that cannot be read", "fault GetElement 1 0x81060001\nselect wall1\n", API_WallID,
         "Error: the selected element is not editable (maybe on locked layer)."},
        {"a selection that cannot be read", "fault GetSelection 1 0x81060001\n", API_WallID,
         "Error while reading the selected elements!"},
    };
    for (const Case& c : cases) {
        journal().reports.clear();
        Play(c.setup);
        CreateReinforcementForSelection(c.type);
        EXPECT_EQ(ReportTexts(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_TRUE(NewObjects().empty()) << c.name;
        EXPECT_TRUE(journal().settingsDialogs.empty()) << c.name;
    }
}

// The object tool made ready for the settings dialog, or nothing: a default
// object that cannot be read or set ends the command before the dialog, told.
TEST_F(GenerationCommandTest, AnObjectToolThatCannotBeSetUpMakesNothing) {
    const std::string notRead =
        "Error: the reinforcement command could not run, the object tool's settings could not "
        "be read.";
    const std::string notSet =
        "Error: the reinforcement command could not run, the object tool's settings could not "
        "be set.";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"GetElementDefaults", notRead},
        {"GetLibraryPartParams", notRead},
        {"ChangeElementDefaults", notSet},
    };
    for (const auto& [service, message] : cases) {
        SCOPED_TRACE(service);
        journal().reports.clear();
        Play(std::string("fault ") + service + " 1 0x81060001\nselect slab1\n");
        CreateReinforcementForSelection(API_SlabID);
        EXPECT_EQ(ReportTexts(), std::vector<std::string>{message});
        EXPECT_TRUE(NewObjects().empty());
        EXPECT_TRUE(journal().settingsDialogs.empty());
        EXPECT_TRUE(host().faults().Unfired().empty());
    }
}

// Profile, trapezoid and polygonal walls are refused, whatever the rest.
TEST_F(GenerationCommandTest, WallsOfOtherShapesAreRefused) {
    struct Case {
        const char* name;
        void (*shape)(API_WallType&);
    };
    const Case cases[] = {
        {"profile", [](API_WallType& w) { w.modelElemStructureType = API_ProfileStructure; }},
        {"trapezoid", [](API_WallType& w) { w.type = APIWtyp_Trapez; }},
        {"polygonal", [](API_WallType& w) { w.type = APIWtyp_Poly; }},
    };
    for (const Case& c : cases) {
        SetUp();
        c.shape(project().Find(G("wall1"))->wall);
        project().Select({G("wall3"), G("wall1")});
        CreateReinforcementForSelection(API_WallID);
        EXPECT_EQ(
            ReportTexts(),
            std::vector<std::string>{"Error: the plane of the selected wall is not vertical."})
            << c.name;
        EXPECT_TRUE(NewObjects().empty()) << c.name;
        EXPECT_TRUE(journal().settingsDialogs.empty()) << c.name;
        TearDown();
    }
}

// A wall whose plan outline cannot be read is not asked about and gets no
// object; the other wall's object lies on its own clicked face, and the
// message counts the one left out.
TEST_F(GenerationCommandTest, WallWithoutReadableOutlineGetsNoObject) {
    for (const int call : {1, 2}) {
        const char* kept = call == 1 ? "wall3" : "wall1";
        const std::string click = call == 1 ? "3 5.5" : "2.5 0.5";
        // The kept wall alone, without the fault.
        SetUp();
        Answer(std::string("select ") + kept +
               "\nsettings rf_mesh iPosition=2 LayerPosY=0.03\npoint " + click + "\nalert 1\n");
        CreateReinforcementForSelection(API_WallID);
        ASSERT_EQ(NewObjects().size(), 1u) << call;
        const hostsim::Element alone = *NewObjects()[0];
        TearDown();

        SetUp();
        Answer("select wall1 wall3\nsettings rf_mesh iPosition=2 LayerPosY=0.03\npoint " + click +
               "\nalert 1\n");
        host().faults().Inject("GetElementPolygon", call, APIERR_GENERAL);
        CreateReinforcementForSelection(API_WallID);
        const auto made = NewObjects();
        ASSERT_EQ(made.size(), 1u) << call;
        EXPECT_EQ(journal().pointInputs.size(), 1u) << call;
        EXPECT_EQ(project().LinkedTo(G(kept)).back(), made[0]->guid) << call;
        EXPECT_EQ(made[0]->object.pos.x, alone.object.pos.x) << call;
        EXPECT_EQ(made[0]->object.pos.y, alone.object.pos.y) << call;
        EXPECT_EQ(made[0]->params, alone.params) << call;
        EXPECT_EQ(ReportTexts(), std::vector<std::string>{"1 element(s) got no reinforcement."})
            << call;
        TearDown();
    }
}

// A wall whose record cannot be read at its side pick is no wall without
// sides: the command ends there, nothing made and no side asked, as when the
// selection's walls cannot be read.
TEST_F(GenerationCommandTest, WallUnreadAtItsSidePickEndsTheCommand) {
    for (const int wall : {1, 2}) {
        SetUp();
        Answer("select wall1 wall3\nsettings rf_mesh iPosition=2 LayerPosY=0.03\npoint 2.5 0.5\n"
               "point 3 5.5\nalert 1\n");
        // Two reads of the selection come first.
        host().faults().Inject("GetElement", 2 + wall, APIERR_GENERAL);
        CreateReinforcementForSelection(API_WallID);
        EXPECT_TRUE(NewObjects().empty()) << wall;
        EXPECT_EQ(journal().pointInputs.size(), static_cast<std::size_t>(wall - 1)) << wall;
        EXPECT_EQ(ReportTexts(),
                  std::vector<std::string>{
                      "Error: the selected element is not editable (maybe on locked layer)."})
            << wall;
        host().script().Clear();
        TearDown();
    }
}

// A roof and a wall with two objects each lose them in one deletion call.
TEST_F(GenerationCommandTest, DeletingTheHostDeletesItsObjectsInOneCall) {
    Answer("select roof2\nsettings rf_mesh iPosition=0\nalert 1\n");
    CreateReinforcementForSelection(API_RoofID);
    Answer("select wall1\nsettings rf_mesh iPosition=2 LayerPosY=0.03\npoint 2.5 0.5\nalert 2\n"
           "settings rf_rebar iPosition=3 LayerPosY=0.03\npoint 2.5 -1\nalert 1\n");
    CreateReinforcementForSelection(API_WallID);
    ASSERT_EQ(NewObjects().size(), 4u);
    for (const char* element : {"roof2", "wall1"}) {
        host().faults().Clear();
        Play(std::string("delete ") + element + "\n");
        EXPECT_EQ(host().faults().Calls("DeleteElements"), 1) << element;
    }
    EXPECT_TRUE(NewObjects().empty());
}

// A straight wall that leans is accepted (only curved walls are tested for
// slant).
TEST_F(GenerationCommandTest, StraightSlantedWallIsAccepted) {
    Play("change wall1 slantAlpha 1.4\n");
    Answer("select wall1\nsettings cancel\n");
    CreateReinforcementForSelection(API_WallID);
    EXPECT_TRUE(ReportTexts().empty()) << ::testing::PrintToString(ReportTexts());
    EXPECT_EQ(journal().settingsDialogs.size(), 1u);
}

// The definition loop: a part that is no reinforcement and a position that
// does not fit send the user back to the dialog; an accepted definition
// followed by "Make additional reinforcement" and a cancelled dialog makes
// nothing, keeps no undo step and gives every list back.
TEST_F(GenerationCommandTest, RefusedDefinitionsRetryAndCancelMakesNothing) {
    Answer("select slab1\n"
           "settings rf_stirrup\n"
           "settings rf_mesh iPosition=2\n"
           "settings rf_mesh iPosition=1\n"
           "alert 2\n"
           "settings cancel\n");
    CreateReinforcementForSelection(API_SlabID);
    EXPECT_EQ(ReportTexts(),
              (std::vector<std::string>{
                  "Error: the selected object neither rebar nor mesh. Please try again!",
                  "Error: position of reinforcement does not match with AC element. Please try "
                  "again!"}));
    EXPECT_TRUE(NewObjects().empty());
    EXPECT_EQ(UndoStepsKept(), 0u);
    EXPECT_EQ(journal().settingsDialogs.size(), 4u);
}

// A roof definition of rf_rebar with any position is accepted and its
// objects carry position 4; the object lies along the pivot line with the
// slope's sign from the roof's side.
TEST_F(GenerationCommandTest, SinglePlaneRoofObjectCarriesPositionFour) {
    Answer("select roof1\nsettings rf_rebar iPosition=1\nalert 1\n");
    CreateReinforcementForSelection(API_RoofID);
    const auto made = NewObjects();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(Param(made[0], "iPosition"), 4.0);
    const double slope = 0.5235987755982988;
    // roof1 rises to the left of its pivot line: its side flag is set.
    EXPECT_DOUBLE_EQ(Param(made[0], "ironAngleY"), slope);
    EXPECT_DOUBLE_EQ(made[0]->object.angle, 0.0);
    // (0, 10) lies on the pivot line.
    EXPECT_DOUBLE_EQ(made[0]->object.level, 2.7 + 0.25 / std::cos(slope));
    EXPECT_EQ(made[0]->story, 1);
}

// A roof object whose position lies off the pivot line: its elevation is the
// roof's top face at that point, on either side flag, and stays on it when
// the roof is turned to rise to the other side.
TEST_F(GenerationCommandTest, RoofObjectOffThePivotLineLiesOnTheTopFace) {
    const double slope = 0.5235987755982988;
    const struct {
        const char* name;
        const char* edit; // on roof1: pivot (0, 10) -> (6, 10), rising left
        double x;         // +1 when the roof rises to the left of the pivot line
    } cases[] = {
        {"rising left, outline left of the pivot line",
         "reshape roof1 polygon [[[0,12],[6,12],[6,14],[0,14]]]\n", 1.0},
        {"rising right, outline left of the pivot line",
         "reshape roof1 polygon [[[0,12],[6,12],[6,14],[0,14]]]\nflip roof1\n", -1.0},
        {"rising right, outline right of the pivot line",
         "reshape roof1 polygon [[[0,7],[6,7],[6,9],[0,9]]]\nflip roof1\n", -1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Play(c.edit);
        Answer("select roof1\nsettings rf_mesh iPosition=0\nalert 1\n");
        CreateReinforcementForSelection(API_RoofID);
        const auto made = NewObjects();
        ASSERT_EQ(made.size(), 1u);
        const hostsim::Element& roof = *project().FindLabel("roof1");
        const double d = 10.0 - roof.polygon.coords[1].y; // right of the pivot line: positive
        EXPECT_DOUBLE_EQ(made[0]->object.level,
                         2.7 - d * std::tan(slope) * c.x + 0.25 / std::cos(slope));
        EXPECT_DOUBLE_EQ(Param(made[0], "ironAngleY"), slope * c.x);
        ExpectOnTopFace(roof, *made[0]);

        const API_Guid object = made[0]->guid;
        Play("flip roof1\n");
        const hostsim::Element* updated = project().Find(object);
        ASSERT_NE(updated, nullptr);
        EXPECT_DOUBLE_EQ(Param(updated, "ironAngleY"), -slope * c.x);
        ExpectOnTopFace(*project().FindLabel("roof1"), *updated);
        TearDown();
    }
}

// A multi-plane roof with a skylight in its first plane: one object per
// plane carrying the plane's part id; the first plane's outline has the hole.
// Editing the roof recomputes both in place; a second definition's objects
// are kept too.
TEST_F(GenerationCommandTest, MultiPlaneRoofGetsOneObjectPerPlaneWithItsPartId) {
    Answer("select roof2\nsettings rf_mesh iPosition=0\nalert 2\nsettings rf_area\nalert 1\n");
    CreateReinforcementForSelection(API_RoofID);
    const auto made = NewObjects();
    ASSERT_EQ(made.size(), 4u);
    for (std::size_t i = 0; i < made.size(); ++i) {
        const hostsim::UserData* link = project().FindUserData(made[i]->guid);
        ASSERT_NE(link, nullptr) << i;
        EXPECT_EQ(link->version, 0x57570001u);
        ASSERT_EQ(link->bytes.size(), 12u);
        EXPECT_EQ(link->bytes[0], i % 2 == 0 ? 1 : 2) << i;
    }
    // Each object lies on its own plane's top face.
    for (const hostsim::Element* o : made)
        ExpectOnTopFace(*project().FindLabel("roof2"), *o);
    // Outline plus the skylight's hole, each closed by a row, on plane 1.
    EXPECT_EQ(hostsim::FindParam(made[0]->params, "et_coords")->rows, 10);
    EXPECT_EQ(hostsim::FindParam(made[1]->params, "et_coords")->rows, 5);

    const std::vector<API_Guid> before = project().LinkedTo(G("roof2"));
    Play("change roof2 level 3.2\n");
    EXPECT_EQ(project().LinkedTo(G("roof2")), before);
    EXPECT_EQ(NewObjects().size(), 4u);
    EXPECT_TRUE(ReportTexts().empty()) << ::testing::PrintToString(ReportTexts());
}

// Deleting a slab, a roof or a wall deletes its objects in one call.
TEST_F(GenerationCommandTest, DeletingTheHostDeletesItsObjects) {
    Answer("select slab1\nsettings rf_mesh iPosition=1\nalert 1\n");
    CreateReinforcementForSelection(API_SlabID);
    Answer("select roof1\nsettings rf_mesh iPosition=0\nalert 1\n");
    CreateReinforcementForSelection(API_RoofID);
    ASSERT_EQ(NewObjects().size(), 2u);
    const API_Guid bar3 = G("bar3"); // linked to the slab by the project
    Play("delete slab1\n");
    EXPECT_EQ(NewObjects().size(), 1u);
    EXPECT_EQ(project().Find(bar3), nullptr);
    Play("delete roof1\n");
    EXPECT_TRUE(NewObjects().empty());
}

// Raising a slab raises its object by as much, keeping the user's own
// change of the object's elevation; the outline and rotation follow a move.
TEST_F(GenerationCommandTest, SlabUpdateShiftsTheElevationAndFollowsTheOutline) {
    Answer("select slab1\nsettings rf_mesh iPosition=1\nalert 1\n");
    CreateReinforcementForSelection(API_SlabID);
    ASSERT_EQ(NewObjects().size(), 1u);
    const API_Guid mesh = NewObjects()[0]->guid;
    project().Find(mesh)->object.level += 0.05; // the user's own change
    Play("change slab1 level 3.3\nmove slab1 1 2\n");
    const hostsim::Element* object = project().Find(mesh);
    EXPECT_NEAR(object->object.level, 3.35, 1e-9);
    EXPECT_DOUBLE_EQ(object->object.pos.x, 1.0);
    EXPECT_DOUBLE_EQ(object->object.pos.y, 2.0);
}

// A multi-plane roof whose plane count grew loses all its objects with #71.
TEST_F(GenerationCommandTest, MultiPlaneRoofModifiedGreatlyLosesItsObjects) {
    Answer("select roof2\nsettings rf_mesh iPosition=0\nalert 1\n");
    CreateReinforcementForSelection(API_RoofID);
    ASSERT_EQ(NewObjects().size(), 2u);
    hostsim::Element* roof = project().Find(G("roof2"));
    hostsim::RoofPlane extra = roof->planes[1];
    extra.partId[0] = 3;
    roof->planes.push_back(extra);
    roof->roof.planeCount = 3;
    hostsim::RefreshShape(project(), *roof);
    ASSERT_EQ(host().SendElementEvent(4, roof->guid), NoError);
    EXPECT_TRUE(NewObjects().empty());
    EXPECT_EQ(ReportTexts(),
              std::vector<std::string>{
                  "Multi-plane roof was modified greatly, existing reinforcement was removed."});
}

namespace {

// Distance of p left of the wall's reference line (negative: right of it).
double LeftDistance(const API_WallType& w, const API_Coord& p) {
    const double dx = w.endC.x - w.begC.x, dy = w.endC.y - w.begC.y;
    return (dx * (p.y - w.begC.y) - dy * (p.x - w.begC.x)) / std::hypot(dx, dy);
}

// Which side of the wall's reference line (begin -> end) a point lies on:
// +1 left, -1 right.
int SideOf(const API_WallType& w, const API_Coord& p) {
    const double cross =
        (w.endC.x - w.begC.x) * (p.y - w.begC.y) - (w.endC.y - w.begC.y) * (p.x - w.begC.x);
    return cross > 0 ? 1 : -1;
}

} // namespace

// A straight wall, each side clicked: the object lies on the clicked side,
// turned along the wall when the side runs its way and against it
// otherwise, with the side kept in "et_bSameDirection"; also for a wall
// drawn along -x, whose direction angle is a half turn.
TEST_F(GenerationCommandTest, StraightWallObjectLiesOnTheClickedSide) {
    struct Case {
        const char* name;
        API_Coord begin, end, click;
        double same;
        double slant = Pi / 2;
    };
    const std::vector<Case> cases = {
        {"along +x, left side", {0, 20}, {5, 20}, {2.5, 20.5}, 1.0},
        {"along +x, right side", {0, 20}, {5, 20}, {2.5, 19.0}, 0.0},
        {"along -x, left side", {5, 30}, {0, 30}, {2.5, 29.0}, 1.0},
        {"along -x, right side", {5, 30}, {0, 30}, {2.5, 31.0}, 0.0},
        {"along -y, left side", {0, 45}, {0, 40}, {1, 42}, 1.0},
        {"leaning, left side", {0, 50}, {5, 50}, {2.5, 50.5}, 1.0, 1.4},
        {"leaning, right side", {0, 55}, {5, 55}, {2.5, 54.0}, 0.0, 1.4},
    };
    for (const Case& c : cases) {
        const API_Guid wall = project().AddElement(API_WallID, 3, 0, c.name);
        hostsim::Element* e = project().Find(wall);
        e->wall.begC = c.begin;
        e->wall.endC = c.end;
        e->wall.thickness = 0.3;
        e->wall.height = 3.0;
        e->wall.bottomOffset = 0.1;
        e->wall.slantAlpha = c.slant;
        e->wall.referenceLineLocation = 4;
        hostsim::RefreshShape(project(), *e);
        project().Select({wall});
        const std::size_t before = NewObjects().size();
        Answer("settings rf_mesh iPosition=2 LayerPosY=0.03\npoint " + std::to_string(c.click.x) +
               " " + std::to_string(c.click.y) + "\nalert 1\n");
        CreateReinforcementForSelection(API_WallID);
        const auto made = NewObjects();
        ASSERT_EQ(made.size(), before + 1) << c.name << ::testing::PrintToString(ReportTexts());
        const hostsim::Element* o = made.back();
        const API_WallType& w = project().Find(wall)->wall;
        EXPECT_EQ(SideOf(w, o->object.pos), SideOf(w, c.click)) << c.name;
        EXPECT_EQ(Param(o, "et_bSameDirection"), c.same) << c.name;
        const double wallAngle = std::atan2(c.end.y - c.begin.y, c.end.x - c.begin.x);
        const double turn = std::remainder(o->object.angle - wallAngle, 2 * Pi);
        EXPECT_NEAR(std::fabs(turn), c.same == 1.0 ? 0.0 : Pi, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(o->object.level, 0.1) << c.name;
        EXPECT_EQ(Param(o, "wall_reinforcement"), 1.0);
        // The wall is not flipped: the slant on the side that runs its way.
        EXPECT_DOUBLE_EQ(Param(o, "ironAngleY"), c.same == 1.0 ? c.slant : Pi - c.slant);
        EXPECT_TRUE(project().IsObserved(wall));
        EXPECT_EQ(project().LinkedTo(wall), std::vector<API_Guid>{o->guid});
    }
    EXPECT_TRUE(ReportTexts().empty()) << ::testing::PrintToString(ReportTexts());
}

// Two definitions on three walls: three side picks per definition, six
// objects, definition by definition; moving, rotating and flipping a wall
// keeps its objects on their sides; deleting it deletes them.
TEST_F(GenerationCommandTest, TwoDefinitionsOnThreeWallsFollowTheirWalls) {
    Answer("select wall1 wall2 wall3\n"
           "settings rf_mesh iPosition=2 LayerPosY=0.03\npoint 2.5 0.5\npoint 10 0\npoint 3 "
           "6.5\nalert 2\n"
           "settings rf_rebar iPosition=3 LayerPosY=0.03\npoint 2.5 -1\npoint 10 -1\npoint 3 "
           "5.5\nalert 1\n");
    CreateReinforcementForSelection(API_WallID);
    auto made = NewObjects();
    ASSERT_EQ(made.size(), 6u) << ::testing::PrintToString(ReportTexts());
    EXPECT_EQ(journal().pointInputs.size(), 6u);
    const int mesh = project().FindPart("rf_mesh")->index;
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(made[i]->object.libInd == mesh, i < 3) << i;
    EXPECT_EQ(project().LinkedTo(G("wall1")).size(), 2u);
    // The curved wall's objects carry its curve.
    EXPECT_NE(Param(made[1], "et_curveangle"), 0.0);
    EXPECT_GT(Param(made[1], "et_curveradius"), 0.0);
    // The straight wall after it starts from the definition's own values.
    EXPECT_EQ(Param(made[2], "et_curveradius"), Param(made[0], "et_curveradius"));
    EXPECT_NE(Param(made[2], "et_curveradius"), Param(made[1], "et_curveradius"));

    const API_Guid left = made[0]->guid, right = made[3]->guid;
    const double leftY = made[0]->object.pos.y, rightY = made[3]->object.pos.y;
    Play("move wall1 0 2\n");
    EXPECT_NEAR(project().Find(left)->object.pos.y, leftY + 2, 1e-9);
    EXPECT_NEAR(project().Find(right)->object.pos.y, rightY + 2, 1e-9);
    EXPECT_EQ(Param(project().Find(left), "et_bSameDirection"), 1.0);

    // Turned, each layer keeps its distance from the reference line. The
    // wall is read after each edit: an edit puts a new record in its place.
    auto w = [&]() -> const API_WallType& {
        return std::as_const(project()).Find(G("wall1"))->wall;
    };
    const double leftBefore = LeftDistance(w(), project().Find(left)->object.pos);
    const double rightBefore = LeftDistance(w(), project().Find(right)->object.pos);
    EXPECT_NEAR(leftBefore - rightBefore, 0.3 - 2 * 0.03, 1e-9);
    Play("rotate wall1 1.5707963267948966 about 0 2\n");
    EXPECT_NEAR(LeftDistance(w(), project().Find(left)->object.pos), leftBefore, 1e-9);
    EXPECT_NEAR(LeftDistance(w(), project().Find(right)->object.pos), rightBefore, 1e-9);
    EXPECT_NEAR(project().Find(left)->object.angle, Pi / 2, 1e-9);

    // Flipped, the wall lies on the other side of its reference line; its
    // two layers stay inside it, one cover from each face.
    Play("flip wall1\n");
    const double dLeft = LeftDistance(w(), project().Find(left)->object.pos);
    const double dRight = LeftDistance(w(), project().Find(right)->object.pos);
    EXPECT_NEAR(std::fabs(dLeft - dRight), 0.3 - 2 * 0.03, 1e-9);
    EXPECT_GT(std::fmin(dLeft, dRight), 0.0);
    EXPECT_LT(std::fmax(dLeft, dRight), 0.3);

    Play("delete wall1\n");
    EXPECT_EQ(project().Find(left), nullptr);
    EXPECT_EQ(project().Find(right), nullptr);
    EXPECT_EQ(NewObjects().size(), 4u);
}

// Escape during a side pick ends the command: nothing made, nothing kept.
TEST_F(GenerationCommandTest, EscapeDuringASidePickMakesNothing) {
    Answer("select wall1 wall3\nsettings rf_mesh iPosition=2\npoint 2.5 0.5\npoint cancel\n");
    CreateReinforcementForSelection(API_WallID);
    EXPECT_TRUE(NewObjects().empty());
    EXPECT_EQ(UndoStepsKept(), 0u);
    ASSERT_FALSE(journal().highlights.empty());
    EXPECT_TRUE(journal().highlights.back().entries.empty());
}

// The side pick highlights the wall, zooms to it and draws the side nearer
// the cursor as a rubber line.
TEST_F(GenerationCommandTest, SidePickShowsTheWallAndTheNearerSide) {
    Answer("select wall1\nsettings rf_mesh iPosition=2\nalert 1\n");
    host().script().AnswerPoint({2.5, -1, 0}, {{2.5, 1, 0.5}, {2.5, -1, 0.5}});
    CreateReinforcementForSelection(API_WallID);
    ASSERT_EQ(journal().pointInputs.size(), 1u);
    const auto& input = journal().pointInputs[0];
    EXPECT_EQ(input.prompt,
              "Click onto a side of the highlighted wall, where you want to place reinforcement.");
    ASSERT_EQ(input.lines.size(), 2u);
    ASSERT_EQ(input.lines[0].size(), 1u);
    ASSERT_EQ(input.lines[1].size(), 1u);
    EXPECT_GT(input.lines[0][0].c1.y, input.lines[1][0].c1.y);
    EXPECT_EQ(input.lines[0][0].c1.z, 0.5);
    EXPECT_EQ(input.lines[0][0].drawFlags, 2);
    bool highlighted = false;
    for (const auto& h : journal().highlights)
        highlighted = highlighted || (h.entries.size() == 1 && h.entries[0].guid == G("wall1"));
    EXPECT_TRUE(highlighted);
    const hostsim::Zoom& zoom = project().zoom;
    EXPECT_DOUBLE_EQ(zoom.xMin, -1.0);
    EXPECT_DOUBLE_EQ(zoom.xMax, 6.0);
}

// A wall that cannot be worked out when it changes (its 3D model cannot be
// read, so its layer has no origin) keeps its object where it was instead
// of moving it to not-a-number.
TEST_F(GenerationCommandTest, UpdateLeavesTheObjectWhenTheLayerCannotBePlaced) {
    Answer("select wall1\nsettings rf_mesh iPosition=2\npoint 2.5 0.5\nalert 1\n");
    CreateReinforcementForSelection(API_WallID);
    ASSERT_EQ(NewObjects().size(), 1u);
    const hostsim::Element before = *NewObjects()[0];
    Play("fault GetElement3DInfo 1 0x81060001\nmove wall1 0 2\n");
    const hostsim::Element* after = project().Find(before.guid);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->object.pos.x, before.object.pos.x);
    EXPECT_EQ(after->object.pos.y, before.object.pos.y);
    EXPECT_TRUE(std::isfinite(after->object.level));
}

// A layer that lies on the wall's back face (no cover on a plain wall)
// gives no outline: no object is made, or an object keeps its outline and
// place when its wall changes, and the user is told.
TEST_F(GenerationCommandTest, WallWithoutOutlineGetsNoObjectAndKeepsItsObject) {
    Answer("select wall1\nsettings rf_mesh iPosition=2\npoint 2.5 -1\nalert 1\n");
    CreateReinforcementForSelection(API_WallID);
    EXPECT_TRUE(NewObjects().empty());
    EXPECT_EQ(UndoStepsKept(), 0u);
    ASSERT_EQ(ReportTexts().size(), 2u);
    EXPECT_EQ(ReportTexts()[0], "error: the wall gives no reinforcement outline, no object is "
                                "placed or changed on it");

    journal().reports.clear();
    Answer("select wall1\nsettings rf_mesh iPosition=2 LayerPosY=0.03\npoint 2.5 -1\nalert 1\n");
    CreateReinforcementForSelection(API_WallID);
    ASSERT_EQ(NewObjects().size(), 1u);
    const hostsim::Element before = *NewObjects()[0];
    Play("change " + hostsim::GuidToString(before.guid) + " param LayerPosY 0\nmove wall1 0 2\n");
    const hostsim::Element* after = project().Find(before.guid);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->object.pos.y, before.object.pos.y);
    EXPECT_EQ(*hostsim::FindParam(after->params, "et_coords"),
              *hostsim::FindParam(before.params, "et_coords"));
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"error: the wall gives no reinforcement "
                                                      "outline, no object is placed or changed "
                                                      "on it"});
}

// A plane taken out of a multi-plane roof takes only its own objects along,
// those of both definitions; the other plane keeps both of its objects.
TEST_F(GenerationCommandTest, MultiPlaneRoofLosingAPlaneLosesOnlyItsObjects) {
    Answer("select roof2\nsettings rf_mesh iPosition=0\nalert 2\nsettings rf_rebar\nalert 1\n");
    CreateReinforcementForSelection(API_RoofID);
    const auto made = NewObjects();
    ASSERT_EQ(made.size(), 4u);
    const API_Guid kept[] = {made[0]->guid, made[2]->guid};
    hostsim::Element* roof = project().Find(G("roof2"));
    roof->planes.pop_back();
    roof->roof.planeCount = 1;
    hostsim::RefreshShape(project(), *roof);
    const std::size_t deletionsBefore = journal().elementChanges.size();
    ASSERT_EQ(host().SendElementEvent(4, roof->guid), NoError);
    ASSERT_EQ(NewObjects().size(), 2u);
    EXPECT_EQ(NewObjects()[0]->guid, kept[0]);
    EXPECT_EQ(NewObjects()[1]->guid, kept[1]);
    std::size_t deleted = 0;
    for (std::size_t i = deletionsBefore; i < journal().elementChanges.size(); ++i)
        deleted += journal().elementChanges[i].kind == hostsim::ChangeKind::Deleted ? 1 : 0;
    EXPECT_EQ(deleted, 2u);
    EXPECT_TRUE(ReportTexts().empty()) << ::testing::PrintToString(ReportTexts());
}

// Memory running out while an element's definition is copied: that element
// gets nothing, the user is told, no undo step is kept and nothing leaks.
TEST_F(GenerationCommandTest, OutOfMemoryLeavesNoHalfMadeObject) {
    Answer("select slab1\nsettings rf_mesh iPosition=1\nalert 1\n");
    host().faults().Inject("NewHandle", 1, APIERR_MEMFULL);
    CreateReinforcementForSelection(API_SlabID);
    EXPECT_TRUE(NewObjects().empty());
    EXPECT_EQ(UndoStepsKept(), 0u);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"1 element(s) got no reinforcement."});
    EXPECT_TRUE(host().faults().Unfired().empty());
}

// A single-plane roof whose slope changes: its object takes the new slope
// and thickness, its outline measured in the new plane; a slab's object
// keeps the curve values it never had written.
TEST_F(GenerationCommandTest, RoofAndSlabUpdatesRecomputeTheirOwnValues) {
    Answer("select roof1\nsettings rf_mesh iPosition=0\nalert 1\n");
    CreateReinforcementForSelection(API_RoofID);
    Answer("select slab1\nsettings rf_mesh iPosition=1\nalert 1\n");
    CreateReinforcementForSelection(API_SlabID);
    ASSERT_EQ(NewObjects().size(), 2u);
    const API_Guid roofObject = NewObjects()[0]->guid, slabObject = NewObjects()[1]->guid;
    const double curveBefore = Param(project().Find(slabObject), "et_curveangle");

    Play("change roof1 slope 0.6\nchange roof1 thickness 0.3\nchange slab1 thickness 0.25\n");
    const hostsim::Element* roof = project().Find(roofObject);
    EXPECT_DOUBLE_EQ(Param(roof, "ironAngleY"), 0.6); // roof1 rises to the left
    EXPECT_DOUBLE_EQ(Param(roof, "et_thickness"), 0.3);
    EXPECT_DOUBLE_EQ(roof->object.level, 2.7 + 0.3 / std::cos(0.6));
    double yMax = 0;
    const hostsim::Param* rows = hostsim::FindParam(roof->params, "et_coords");
    for (int32_t r = 0; r < rows->rows; ++r)
        yMax = std::fmax(yMax, rows->At(r, 2));
    EXPECT_NEAR(yMax, 4.0 / std::cos(0.6), 1e-9);

    const hostsim::Element* slab = project().Find(slabObject);
    EXPECT_DOUBLE_EQ(Param(slab, "et_thickness"), 0.25);
    EXPECT_EQ(Param(slab, "et_curveangle"), curveBefore);
}

namespace {

double LineGap(const API_Coord& a, const API_Coord& b, const API_Coord& p) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::fabs(dx * (p.y - a.y) - dy * (p.x - a.x)) / std::hypot(dx, dy);
}

} // namespace

// Composite walls with a window, flipped and not, their reference line on
// the outside face, the core's outside face or the core's centre, each face
// clicked: the layer lies in the core nearer the clicked face, its outline
// holds the window.
TEST_F(GenerationCommandTest, CompositeWallLayerLiesNearerTheClickedFace) {
    int made = 0;
    for (const int32_t loc : {0, 3, 4})
        for (const bool flipped : {false, true})
            for (const double clickY : {-1.0, 1.0}) {
                const std::string name = "location " + std::to_string(loc) +
                                         (flipped ? " flipped" : "") + " click y " +
                                         std::to_string(clickY);
                const double y0 = 10.0 * (++made);
                const API_Guid wall = project().AddElement(API_WallID, 3, 0);
                hostsim::Element* e = project().Find(wall);
                e->wall.begC = {0, y0};
                e->wall.endC = {5, y0};
                e->wall.thickness = 0.32;
                e->wall.height = 3.0;
                e->wall.flipped = flipped;
                e->wall.referenceLineLocation = loc;
                e->wall.modelElemStructureType = API_CompositeStructure;
                e->wall.composite = 1;
                e->openings = {{2.0, 1.2, 0.9, 1.4}};
                hostsim::RefreshShape(project(), *e);
                project().Select({wall});
                const API_Coord click{2.5, y0 + clickY};
                Answer("settings rf_mesh iPosition=2 LayerPosY=0.03\npoint " +
                       std::to_string(click.x) + " " + std::to_string(click.y) + "\nalert 1\n");
                CreateReinforcementForSelection(API_WallID);
                const auto objects = NewObjects();
                ASSERT_EQ(objects.size(), static_cast<std::size_t>(made)) << name;
                const hostsim::Element* o = objects.back();
                const auto& c = project().Find(wall)->polygon.coords;
                const bool rightClicked = LineGap(c[1], c[2], click) < LineGap(c[3], c[4], click);
                const double toRight = LineGap(c[1], c[2], o->object.pos);
                const double toLeft = LineGap(c[3], c[4], o->object.pos);
                EXPECT_EQ(toRight < toLeft, rightClicked) << name;
                EXPECT_DOUBLE_EQ(Param(o, "et_thickness"), 0.2) << name;
                EXPECT_EQ(hostsim::FindParam(o->params, "et_coords")->rows, 10) << name;
            }
}

// A curved wall bent further: its object's curve angle and radius follow.
TEST_F(GenerationCommandTest, CurvedWallObjectFollowsItsCurve) {
    Answer("select wall2\nsettings rf_mesh iPosition=2 LayerPosY=0.03\npoint 10 -1\nalert 1\n");
    CreateReinforcementForSelection(API_WallID);
    ASSERT_EQ(NewObjects().size(), 1u);
    const API_Guid object = NewObjects()[0]->guid;
    const double angleBefore = Param(project().Find(object), "et_curveangle");
    const double radiusBefore = Param(project().Find(object), "et_curveradius");
    EXPECT_NEAR(std::fabs(angleBefore), 1.0471975511965976, 1e-9);
    Play("change wall2 arcAngle 0.8\n");
    const hostsim::Element* after = project().Find(object);
    EXPECT_NEAR(std::fabs(Param(after, "et_curveangle")), 0.8, 1e-9);
    EXPECT_EQ(std::signbit(Param(after, "et_curveangle")), std::signbit(angleBefore));
    EXPECT_GT(Param(after, "et_curveradius"), radiusBefore);
}
