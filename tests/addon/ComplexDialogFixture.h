// Complex elements placed in the stand-in host, and the user's part of their
// dialogs queued from scenario text.
#pragma once

#include "AddonHost.h"

#include "hostsim/Scenario.h"

#include <sstream>
#include <string>

class ComplexDialogTest : public AddonTest {
  protected:
    void SetUp() override {
        AddonTest::SetUp();
        LoadLibrary();
    }
    void TearDown() override {
        EXPECT_TRUE(host().script().dialogs.empty()) << "a dialog script was never played";
        for (const auto& f : journal().answerFailures)
            ADD_FAILURE() << "line " << f.line << ": " << f.text;
        AddonTest::TearDown();
    }

    // Queues dialog scripts, alerts and cancels written as scenario steps; the
    // run's end notes each dialog and alert as not used yet, and nothing else
    // may fail.
    void Queue(const std::string& text) {
        std::vector<hostsim::ScenarioStep> steps;
        std::string error;
        ASSERT_TRUE(hostsim::ParseScenario(text, &steps, &error)) << error;
        std::ostringstream out;
        const int failures = hostsim::RunScenario(host(), steps, out).failures;
        const auto& s = host().script();
        EXPECT_EQ(failures, static_cast<int>(s.dialogs.size() + s.alerts.size() + s.files.size()))
            << out.str();
    }

    // A complex element of the part with an ID and two placement points.
    API_Guid AddComplex(const std::string& part, const std::string& id, double x, int16_t layer = 1,
                        int16_t story = 0, double showSection = 0) {
        return project().AddObject(
            part, {x, 0},
            {hostsim::Param::Text("strIronID", id),
             hostsim::Param::Numbers("ironPos", 2, 3, {x, 0, 0, x + 2, 1, 0}),
             hostsim::Param::Number("bShowSection", showSection, APIParT_Integer)},
            layer, story);
    }

    void StorePreferences(int32_t version, std::vector<char> bytes, uint16_t sign = 0x5757) {
        project().preferencesVersion = version;
        project().preferences = std::move(bytes);
        project().preferencesSign = sign;
    }
};
