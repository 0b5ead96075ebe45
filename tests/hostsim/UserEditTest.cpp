// The user's edits in a scenario: one undo step each, one event for an
// observed element with its earlier state readable, the plug-in's reaction
// inside the same step.
#include "FakePluginFixture.h"
#include "hostsim/Scenario.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

namespace {

// Fixture for scenario runs on the fake plug-in host. Each test starts from one wall, one slab and
// the rebar from SelectedRebar, with that rebar linked to the wall and a user-data record on the
// wall.
class UserEditTest : public FakePluginTest {
  protected:
    // A wall w1 from (0, 0) to (5, 0) with the rebar r1 linked to it.
    void SetUp() override {
        FakePluginTest::SetUp();
        Fresh();
    }
    // Fresh resets the project and rebuilds all three elements, so the table test can call it
    // before each case and one case's edit cannot carry into the next.
    void Fresh() {
        host.ResetProject();
        hostsim::Project& p = host.project();
        wall = p.AddElement(API_WallID, 1, 0, "w1");
        p.Find(wall)->wall.endC = {5, 0};
        // The end point is written straight into the record, so the shape is rebuilt here; without
        // it the outline would not match the 5 long wall.
        hostsim::RefreshShape(p, *p.Find(wall));
        slab = p.AddElement(API_SlabID, 1, 0, "s1");
        rebar = SelectedRebar();
        p.AddLink(wall, rebar);
        // The deletion test reads this record back as "0x57570001 010203", and the expectations
        // test compares against it.
        p.SetUserData(wall, 0x57570001u, {1, 2, 3});
    }
    // Parses and runs a scenario. A parse error fails the test with the parser's message, but the
    // steps that were parsed still run. The scenario output is kept in output so each assertion
    // can print it.
    hostsim::ScenarioResult Run(const std::string& text) {
        std::vector<hostsim::ScenarioStep> steps;
        std::string error;
        EXPECT_TRUE(hostsim::ParseScenario(text, &steps, &error)) << error;
        std::ostringstream out;
        const hostsim::ScenarioResult r = hostsim::RunScenario(host, steps, out);
        output = out.str();
        return r;
    }
    // W dereferences Find without a check, so it may only be called while the wall exists.
    hostsim::Element& W() { return *host.project().Find(wall); }

    API_Guid wall{}, slab{}, rebar{};
    std::string output;
};

TEST_F(UserEditTest, AnObservedWallMovedSendsOneEventWithItsEarlierState) {
    // Only observed elements get events; the next test runs the same kind of edits without this
    // call.
    host.project().Observe(wall);
    const auto r = Run(R"(
move w1 1 2
expect report "event 4 type 1"
expect report "previous 0 begin 0.000 0.000"
expect no-report
expect undo-steps 1
expect undo-step last "user move w1 1 2"
)");
    EXPECT_EQ(r.failures, 0) << output;
    // Moving by (1, 2) takes the begin from (0, 0) to (1, 0) and the end from (5, 0) to (6, 2).
    EXPECT_EQ(W().wall.begC.x, 1.0);
    EXPECT_EQ(W().wall.endC.y, 2.0);
    // The outline followed the record.
    EXPECT_NEAR(W().polygon.coords[1].y, 2.0, 0.31) << output;
    // The plug-in's reaction belongs to the user's step; undo takes back both.
    const hostsim::UndoStep& step = host.journal().undoSteps.back();
    // Change 0 is the user's move and change 1 is the plug-in's edit of the rebar, both in one
    // step; a single Undo therefore restores the wall and the rebar's level together.
    ASSERT_EQ(step.changes.size(), 2u);
    EXPECT_EQ(step.changes[1].guid, rebar);
    EXPECT_EQ(host.project().Find(rebar)->object.level, 1.0);
    ASSERT_EQ(host.Undo(), NoError);
    EXPECT_EQ(W().wall.begC.x, 0.0);
    EXPECT_EQ(host.project().Find(rebar)->object.level, 0.0);
    EXPECT_TRUE(host.journal().misuse.empty());
}

TEST_F(UserEditTest, AnUnobservedElementGetsNoEvent) {
    // Three edits give three undo steps and no report; the thickness change still lands, as the
    // last check shows.
    const auto r = Run("move w1 1 0\nrotate s1 0.5\nchange w1 thickness 0.4\nexpect no-report\n"
                       "expect undo-steps 3\n");
    EXPECT_EQ(r.failures, 0) << output;
    EXPECT_EQ(W().wall.thickness, 0.4);
}

// The delete event comes while the links and user data of the element are
// still there; the plug-in's deletions and the user's are one undo step.
TEST_F(UserEditTest, DeletionIsNotifiedWhileLinksStillResolve) {
    // Observed, so the delete produces the two reports before the element is gone.
    host.project().Observe(wall);
    // The element count goes from three to one, so the rebar is deleted along with the wall; after
    // one undo all three are back and the link resolves again.
    const auto r = Run(R"(
expect linked w1 r1
delete w1
expect report "event 5 type 1"
expect report "deleted linked 0"
expect elements 1
expect user-data w1 0x57570001 010203
undo
expect elements 3
expect linked w1 r1
expect no-report
)");
    EXPECT_EQ(r.failures, 0) << output;
    EXPECT_NE(host.project().Find(rebar), nullptr);
}

// Each edit lands in the element's typed fields and its shape follows.
TEST_F(UserEditTest, EditsChangeTheTypedFields) {
    // Each case pairs one scenario line with a predicate read from the project after that line
    // ran.
    struct Case {
        const char* step;
        std::function<bool(hostsim::Project&)> holds;
    };
    // Rotating by a quarter turn about the origin takes the end from (5, 0) to (0, 5), hence
    // endC.y is 5. The three given slab vertices are expected to give nCoords 4.
    const Case cases[] = {
        {"rotate w1 1.5707963267948966 about 0 0",
         [&](hostsim::Project& p) { return std::fabs(p.Find(wall)->wall.endC.y - 5) < 1e-9; }},
        {"flip w1", [&](hostsim::Project& p) { return p.Find(wall)->wall.flipped; }},
        {"reshape w1 end 0 4",
         [&](hostsim::Project& p) { return p.Find(wall)->wall.endC.y == 4.0; }},
        {"change w1 height 2.5",
         [&](hostsim::Project& p) {
             // The height is read as the highest z of the first body's vertices; the maximum
             // starts at 0.
             double top = 0;
             for (const auto& v : p.Find(wall)->bodies.at(0).vertices)
                 top = std::max(top, v.z);
             return std::fabs(top - 2.5) < 1e-9;
         }},
        {"change s1 level 0.3",
         [&](hostsim::Project& p) { return p.Find(slab)->slab.level == 0.3; }},
        {"reshape s1 polygon [[[0,0],[2,0],[2,3]]]",
         [&](hostsim::Project& p) { return p.Find(slab)->slab.poly.nCoords == 4; }},
        {"change r1 pos 3 4",
         [&](hostsim::Project& p) { return p.Find(rebar)->object.pos.y == 4; }},
        {"flip r1", [&](hostsim::Project& p) { return p.Find(rebar)->object.reflected; }},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh project, so every predicate sees only its own edit.
        Fresh();
        const auto r = Run(c.step);
        EXPECT_EQ(r.failures, 0) << c.step << "\n" << output;
        EXPECT_TRUE(c.holds(host.project())) << c.step;
    }
}

// An edit the host cannot make is refused, naming why, and changes nothing.
TEST_F(UserEditTest, EditsTheHostCannotMakeAreRefused) {
    // Snapshot of the whole model; at the end it must still compare equal, which shows that no
    // refused edit changed anything.
    const hostsim::Model before = host.project().model();
    const struct {
        const char* step;
        const char* why;
    } cases[] = {
        {"move ghost 1 1", "unknown element \"ghost\""},
        {"change w1 slope 0.3", "w1 has no field slope (its fields: thickness, height"},
        {"change w1 thickness 0", "w1 without a shape"},
        {"reshape w1 polygon [[[0,0],[1,0],[1,1]]]", "w1 has no polygon"},
        {"flip s1", "s1 cannot be flipped"},
        {"reshape s1 polygon [[[0,0],[1,0]]]", "at least 3 vertices"},
    };
    for (const auto& c : cases) {
        const auto r = Run(c.step);
        // Each refused step counts as exactly one failure, and the output must contain the reason
        // text.
        EXPECT_EQ(r.failures, 1) << c.step;
        EXPECT_NE(output.find(c.why), std::string::npos) << c.step << "\n" << output;
    }
    // With layers[0] locked, a move of w1 is refused and the reason reads "locked layer 1".
    host.project().layers[0].locked = true;
    EXPECT_EQ(Run("move w1 1 1").failures, 1);
    EXPECT_NE(output.find("locked layer 1"), std::string::npos) << output;
    // The layer is unlocked again before the comparison, because the snapshot was taken while it
    // was unlocked.
    host.project().layers[0].locked = false;
    EXPECT_TRUE(host.project().model() == before);
    // Refused edits leave no undo step behind.
    EXPECT_TRUE(host.journal().undoSteps.empty());
}

TEST_F(UserEditTest, ModelExpectationsReportWhatTheyFound) {
    const auto r = Run(R"(
expect linked w1 none
expect linked s1 none
expect user-data w1 1 010203
expect user-data r1 none
expect element w1 database 2
expect element w1 database 1
expect current-database 1
expect current-database 2
)");
    EXPECT_EQ(r.failures, 4) << output;
    EXPECT_NE(output.find("FAILED (line 2): w1 is linked to r1, expected none"), std::string::npos)
        << output;
    EXPECT_NE(output.find("w1 has user data 0x57570001 010203, expected 1 010203"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("w1 is in database 1, expected 2"), std::string::npos) << output;
    EXPECT_NE(output.find("the current database is 1, expected 2"), std::string::npos) << output;
}

} // namespace
