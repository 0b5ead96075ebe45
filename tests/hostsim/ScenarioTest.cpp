#include "hostsim/Scenario.h"
#include "FakePluginFixture.h"

#include <sstream>

namespace {

hostsim::ScenarioResult RunText(hostsim::Host& host, const std::string& text, std::string* output) {
    std::vector<hostsim::ScenarioStep> steps;
    std::string error;
    EXPECT_TRUE(hostsim::ParseScenario(text, &steps, &error)) << error;
    std::ostringstream out;
    const hostsim::ScenarioResult r = hostsim::RunScenario(host, steps, out);
    *output = out.str();
    return r;
}

} // namespace

TEST(ScenarioParse, SplitsWordsAndQuotedTexts) {
    std::vector<hostsim::ScenarioStep> steps;
    std::string error;
    ASSERT_TRUE(hostsim::ParseScenario("# comment\n\n  expect report \"a \\\"b\\\" c\"\nundo\n",
                                       &steps, &error));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].words, (std::vector<std::string>{"expect", "report", "a \"b\" c"}));
    EXPECT_FALSE(hostsim::ParseScenario("expect report \"open\n", &steps, &error));
}

TEST_F(FakePluginTest, ScenarioDrivesThePluginAndChecksExpectations) {
    SelectedRebar("Q");
    std::string out;
    const auto r = RunText(host, R"(
menu 100 7
expect report "library 0"
menu 100 3
expect report "undo 0"
expect elements 2
expect undo-steps 1
undo
expect elements 1
change r1 param strIronID "Z"
select r1
menu 100 2
expect report "selection changed"
expect report "Z"
point 3 4 0 via 0 0 0
menu 100 6
expect report "point 1 3.0 4.0"
delete r1
event deleted r1
expect report "event 5 type 6"
expect no-report
expect no-leaks
)",
                           &out);
    EXPECT_EQ(r.failures, 0) << out;
    EXPECT_NE(out.find("element created"), std::string::npos) << out;
    EXPECT_NE(out.find("undo: \"Fake\""), std::string::npos) << out;
}

TEST_F(FakePluginTest, FailedExpectationsAreCounted) {
    std::string out;
    const auto r = RunText(
        host, "expect report \"nothing\"\nfrobnicate\nselect ghost\nexpect no-report\n", &out);
    EXPECT_EQ(r.steps, 4);
    EXPECT_EQ(r.failures, 3);
    EXPECT_NE(out.find("FAILED (line 2)"), std::string::npos) << out;
}

TEST_F(FakePluginTest, ScenarioFaultAndCancelSteps) {
    std::string out;
    const auto r = RunText(host, R"(
cancel-process 2
menu 100 5
expect report "cancelled at 2"
fault Environment:GLIB 1 5
menu 100 7
expect report "library 5"
)",
                           &out);
    EXPECT_EQ(r.failures, 0) << out;
}

// The user's parameter changes keep each parameter's kind: a text that looks
// like a number stays a text, and a value of the wrong kind is refused.
TEST_F(FakePluginTest, ParameterChangesKeepTheParametersKind) {
    SelectedRebar("Q");
    std::string out;
    const auto r = RunText(host, R"(
change r1 param strIronID 12
expect param r1 strIronID "12"
change r1 param ironData [[16,2,1.5]]
change r1 param ironListingData []
change r1 param bFilterLength "yes"
change r1 param ironData "A"
menu 999 1
)",
                           &out);
    EXPECT_EQ(r.failures, 3) << out;
    EXPECT_NE(out.find("FAILED (line 6)"), std::string::npos) << out;
    EXPECT_NE(out.find("FAILED (line 7)"), std::string::npos) << out;
    EXPECT_NE(out.find("FAILED (line 8): no handler installed for menu 999"), std::string::npos)
        << out;
    const hostsim::Element& e = host.project().elements.at(0);
    const hostsim::Param* id = hostsim::FindParam(e.params, "strIronID");
    EXPECT_EQ(id->kind, hostsim::ParamKind::Text);
    EXPECT_EQ(id->type, APIParT_CString);
    const hostsim::Param* data = hostsim::FindParam(e.params, "ironData");
    EXPECT_EQ(data->kind, hostsim::ParamKind::Numbers);
    EXPECT_EQ(data->rows, 1);
    EXPECT_DOUBLE_EQ(data->At(0, 2), 1.5);
    const hostsim::Param* listing = hostsim::FindParam(e.params, "ironListingData");
    EXPECT_EQ(listing->rows, 0);
    EXPECT_EQ(listing->cols, 5);
}

// Layer numbers beyond the host's range name no layer (65537 is not layer 1).
TEST_F(FakePluginTest, OutOfRangeLayersAreUnknown) {
    SelectedRebar();
    std::string out;
    const auto r =
        RunText(host, "change r1 layer 65537\nlayer 65537 locked\nchange r1 layer 1e10\n", &out);
    EXPECT_EQ(r.failures, 3) << out;
    EXPECT_NE(out.find("FAILED (line 1): unknown layer 65537"), std::string::npos) << out;
    EXPECT_NE(out.find("FAILED (line 2): unknown layer 65537"), std::string::npos) << out;
    EXPECT_FALSE(host.project().FindLayer(1)->locked);
    EXPECT_EQ(host.project().elements.at(0).layer, 1);
}
