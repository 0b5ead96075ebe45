// Complex elements placed in the stand-in host, and the user's part of their
// dialogs queued from scenario text.
#pragma once

#include "AddonHost.h"

#include "hostsim/ParamScripts.h"
#include "hostsim/Scenario.h"

#include <sstream>
#include <string>
#include <vector>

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

    // An object of the part whose parameter script has run, as placing it does.
    API_Guid Add(const std::string& part, API_Coord pos, hostsim::ParamList overrides = {}) {
        const API_Guid guid = project().AddObject(part, pos, overrides);
        hostsim::Element* e = project().Find(guid);
        hostsim::RunParamScript(project().FindPartByIndex(e->object.libInd)->script, *e);
        return guid;
    }
    // Four single horizontal bars and one vertical stirrup; the first bar
    // takes the position given.
    std::vector<API_Guid> BeamPieces(double firstBarPosition = 1) {
        using hostsim::Param;
        std::vector<API_Guid> pieces;
        for (int i = 0; i < 4; ++i)
            pieces.push_back(
                Add("rf_rebar", {5.0 + i, 3.0},
                    {Param::Number("bOnlyOneBar", 1, APIParT_Boolean),
                     Param::Number("iPosition", i == 0 ? firstBarPosition : 1, APIParT_Integer)}));
        pieces.push_back(
            Add("rf_stirrup", {5.0, 3.0}, {Param::Number("iPosition", 2, APIParT_Integer)}));
        return pieces;
    }
    // The objects of the part, in model order.
    std::vector<API_Guid> Objects(const char* part) {
        std::vector<API_Guid> out;
        const hostsim::LibPart* p = project().FindPart(part);
        for (const auto& e : project().elements)
            if (e.type == API_ObjectID && e.object.libInd == p->index)
                out.push_back(e.guid);
        return out;
    }
    const hostsim::Param& ParamOf(const API_Guid& guid, const char* name) {
        return *hostsim::FindParam(project().Find(guid)->params, name);
    }

    void StorePreferences(int32_t version, std::vector<char> bytes, uint16_t sign = 0x5757) {
        project().preferencesVersion = version;
        project().preferences = std::move(bytes);
        project().preferencesSign = sign;
    }
};
