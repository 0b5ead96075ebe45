// The generation command on the stand-in host: a project with walls, slabs and
// roofs (examples/project.json) and the object library loaded, the user's
// answers queued, and the objects the commands leave.
#pragma once

#include "AddonHost.h"

#include "generation/ReinforcementCommand.h"
#include "hostsim/Scenario.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

// Fixture for the generation tests. SetUp loads the example project and the object library, then
// counts the generated objects already present so that NewObjects returns only the ones a test's
// commands add. TearDown fails the test if any queued answer failed or if a scripted answer was
// never used.
class GenerationTest : public AddonTest {
  protected:
    void SetUp() override {
        AddonTest::SetUp();
        std::string error;
        // A failed load returns from SetUp here, so LoadLibrary and the object count are skipped
        // and gtest does not run the test body.
        ASSERT_TRUE(
            host().LoadProject(std::string(REBARION_EXAMPLES_DIR) + "/project.json", &error))
            << error;
        LoadLibrary();
        objectsBefore = Objects().size();
    }
    void TearDown() override {
        // gtest builds the message after << only when the expectation fails, so front() is reached
        // only when the list is non-empty.
        EXPECT_TRUE(journal().answerFailures.empty())
            << ::testing::PrintToString(journal().answerFailures.front().text);
        EXPECT_TRUE(host().script().Unused().empty())
            << ::testing::PrintToString(host().script().Unused());
        AddonTest::TearDown();
    }

    // Plays scenario lines (answers, user edits, expectations) on the host.
    void Play(const std::string& text) {
        std::vector<hostsim::ScenarioStep> steps;
        std::string error;
        // An ASSERT here returns only from Play, not from the test. The scenario is not run if it
        // cannot be parsed.
        ASSERT_TRUE(hostsim::ParseScenario(text, &steps, &error)) << error;
        std::ostringstream out;
        // RunScenario writes its log into out, and that log is printed only when some step failed.
        const hostsim::ScenarioResult r = hostsim::RunScenario(host(), steps, out);
        EXPECT_EQ(r.failures, 0) << out.str();
    }
    // The user's answers to the coming command, one a line: "select <el> ...",
    // "settings <part> [<name>=<value> ...]" / "settings cancel", "alert <n>",
    // "point <x> <y>" / "point cancel".
    void Answer(const std::string& text) {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string what;
            words >> what;
            if (what == "select") {
                std::vector<API_Guid> selection;
                // The word "none" is skipped, so "select none" selects an empty list.
                for (std::string label; words >> label;)
                    if (label != "none")
                        selection.push_back(G(label.c_str()));
                project().Select(selection);
            } else if (what == "settings") {
                hostsim::SettingsAnswer a;
                words >> a.part;
                // The cancel flag is set, but any words that follow are still read as overrides.
                a.cancel = a.part == "cancel";
                // Each word is split at its first '=', so "a=2.5" gives ("a", 2.5). A word without
                // '=' is passed whole to std::stod, which throws unless the word is a number.
                for (std::string o; words >> o;)
                    a.overrides.emplace_back(o.substr(0, o.find('=')),
                                             std::stod(o.substr(o.find('=') + 1)));
                host().script().AnswerSettings(a);
            } else if (what == "alert") {
                // If no number follows "alert", the answer is button 0.
                int button = 0;
                words >> button;
                host().script().AnswerAlert(button);
            } else if (what == "point") {
                std::string x;
                words >> x;
                if (x == "cancel") {
                    host().script().CancelPoint();
                } else {
                    double y = 0;
                    std::string forWord, label;
                    // With "for <label>", the point is tied to that element's guid and label.
                    // Otherwise a plain point is answered. In both cases z is 0, and a missing y
                    // reads as 0.
                    words >> y >> forWord >> label;
                    if (forWord == "for")
                        host().script().AnswerPointFor({std::stod(x), y, 0}, {}, G(label.c_str()),
                                                       label);
                    else
                        host().script().AnswerPoint({std::stod(x), y, 0});
                }
            } else {
                // This failure is non-fatal, so later lines are still played. An empty line in the
                // text also lands here.
                ADD_FAILURE() << "unknown answer: " << line;
            }
        }
    }
    API_Guid G(const char* label) {
        const hostsim::Element* e = project().FindLabel(label);
        EXPECT_NE(e, nullptr) << label;
        // An unknown label gives APINULLGuid along with a failed expectation, so the test goes on
        // running.
        return e ? e->guid : APINULLGuid;
    }
    // The objects generated so far (objects of rf_mesh, rf_rebar and rf_area
    // that carry an outline), in creation order.
    std::vector<const hostsim::Element*> Objects() {
        std::vector<const hostsim::Element*> out;
        for (const auto& e : project().elements) {
            const hostsim::Param* c = hostsim::FindParam(e.params, "et_coords");
            // The filter checks only the element type and a non-empty et_coords array. It does not
            // check which library part the object comes from.
            if (e.type == API_ObjectID && c != nullptr && c->rows > 0)
                out.push_back(&e);
        }
        return out;
    }
    std::vector<const hostsim::Element*> NewObjects() {
        auto all = Objects();
        // Objects keeps project order, so the objects after the first objectsBefore are the ones
        // added since SetUp. For example, 3 before and 5 now yields the last 2.
        return {all.begin() + static_cast<long>(objectsBefore), all.end()};
    }
    double Param(const hostsim::Element* e, const char* name) {
        const hostsim::Param* p = hostsim::FindParam(e->params, name);
        EXPECT_NE(p, nullptr) << name;
        // A missing parameter yields NAN, so any equality check against it fails as well.
        return p ? p->number : NAN;
    }
    std::size_t UndoStepsKept() {
        std::size_t n = 0;
        for (const auto& s : journal().undoSteps)
            n += s.rolledBack ? 0 : 1;
        return n;
    }

    std::size_t objectsBefore = 0;
};
