/*
 * These tests check hostsim's scenario language in its three stages. ParseScenario splits text
 * into steps of words, each with its source line. CheckScenario reads each step's words before any
 * run and returns errors prefixed "line N: ". RunScenario drives a host, writes a journal to a
 * stream and returns counts of steps and failures. Fixture tests run whole scenarios against the
 * fake plugin and then inspect the host's project; two tables cover single steps and single
 * expectations; the last test checks Script's report of answers that were never used.
 */
#include "hostsim/Scenario.h"
#include "FakePluginFixture.h"

#include <sstream>
#include <unistd.h>

namespace {

// Parses and runs in one call; a parse error is only recorded by EXPECT_TRUE, so the run still
// goes ahead with whatever steps were parsed. The journal is copied out so callers can print it
// when a check fails.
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
    // A quote left open at the end of the line makes the whole parse fail.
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
    // The journal is streamed into each message so a failing run shows every step.
    EXPECT_EQ(r.failures, 0) << out;
    EXPECT_NE(out.find("element created"), std::string::npos) << out;
    EXPECT_NE(out.find("undo: \"Fake\""), std::string::npos) << out;
}

// All four steps run even though earlier ones fail (steps is 4): an expected report that never
// came, an unknown word, an unknown element, and a no-report check that holds, giving 3 failures.
TEST_F(FakePluginTest, FailedExpectationsAreCounted) {
    std::string out;
    const auto r = RunText(
        host, "expect report \"nothing\"\nfrobnicate\nselect ghost\nexpect no-report\n", &out);
    EXPECT_EQ(r.steps, 4);
    EXPECT_EQ(r.failures, 3);
    EXPECT_NE(out.find("FAILED (line 2)"), std::string::npos) << out;
}

// The cancel-process and fault steps are set up before the menu steps that they affect, and each
// effect is then seen in the reports that follow.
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
    // strIronID was set to 12 yet is still Text with a CString type; ironData holds the one row
    // given, with 1.5 in column 2.
    const hostsim::Element& e = host.project().elements.at(0);
    const hostsim::Param* id = hostsim::FindParam(e.params, "strIronID");
    EXPECT_EQ(id->kind, hostsim::ParamKind::Text);
    EXPECT_EQ(id->type, APIParT_CString);
    const hostsim::Param* data = hostsim::FindParam(e.params, "ironData");
    EXPECT_EQ(data->kind, hostsim::ParamKind::Numbers);
    EXPECT_EQ(data->rows, 1);
    EXPECT_DOUBLE_EQ(data->At(0, 2), 1.5);
    const hostsim::Param* listing = hostsim::FindParam(e.params, "ironListingData");
    // Setting ironListingData to [] leaves no rows but keeps its width of 5 columns.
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
    // Neither refused step touched layer 1: it stays unlocked and the element stays on it.
    EXPECT_FALSE(host.project().FindLayer(1)->locked);
    EXPECT_EQ(host.project().elements.at(0).layer, 1);
}

namespace {

// One single-line step and the text its one check error must contain.
struct CheckCase {
    const char* step;
    const char* error; // "" when the step reads well
};

// Fault codes accept the signed and unsigned 32-bit ranges together: -1 and 0xffffffff are
// accepted, while 4294967296 and -2147483649 are refused. Menu numbers are signed 32-bit:
// -2147483648 is read and 2147483648 is not. Palette values take the signed 64-bit range. 1e-400
// underflows and is accepted, but inf is refused.
const CheckCase CheckCases[] = {
    {"fault GetElement 1 0x81060001", ""},
    {"fault GetElement 1 -1", ""},
    {"fault Interface:IPOI 2 0xffffffff", ""},
    {"fault GetElement 1 4294967296", "\"4294967296\" is not a 32-bit code"},
    {"fault GetElement 1 -2147483649", "\"-2147483649\" is not a 32-bit code"},
    {"fault GetElement 1 0", "a fault answering 0 (no error) is no fault"},
    {"fault GetElement -1 5", "\"-1\" is out of range"},
    {"fault Environment:NOPE 1 5", "Environment knows the codes ISSG, GLIB, ALIB"},
    {"fault GetElement:GLIB 1 5", "GetElement takes no code"},
    {"menu 2147483648 1", "\"2147483648\" is out of range"},
    {"menu -2147483648 1", ""},
    {"menu 010 1", ""},
    {"menu 99999999999999999999 1", "\"99999999999999999999\" is out of range"},
    {"menu 1.5 1", "\"1.5\" is not a whole number"},
    {"point nan 0 0", "\"nan\" is not a number"},
    {"point inf 0 0", "\"inf\" is beyond the range of numbers"},
    {"point -0.5 1e-400 0 via 1 2 3", ""},
    {"point 1 2 3 via 1 2", "each via point needs x y z"},
    {"palette * 1 -9223372036854775808", ""},
    {"palette * 1 9223372036854775808", "\"9223372036854775808\" is out of range"},
    {"cancel-process 0", "cancel-process: \"0\" is out of range"},
    {"layer 1 frozen", "layer: expects <n> locked|unlocked|hidden|shown"},
    {"change r1 colour red", "change: expects <el> param <name> <value>"},
    {"change r1 layer 1e10", "\"1e10\" is not a whole number"},
    {"undo now", "undo: expects no words"},
    {"expect", "expect: expects one of report, "},
    {"expect elements -1", "\"-1\" is out of range"},
    {"expect undo-step first \"Fake\"", "\"first\" is not a whole number"},
    {"expect element r1 colour 1", "expect element: expects <el> pos <x> <y>"},
    {"expect element r1 pos 1", "expect element: expects"},
    {"expect file-bytes out.bin 6g", "\"6g\" is not hex bytes"},
    {"expect file-bytes out.bin 610", "\"610\" is not hex bytes"},
    {"expect param r1 ironData [[1,2]", "\"[[1,2]\" is not JSON"},
};

class ScenarioCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ScenarioCheckTest, ReadsTheWordsBeforeTheRun) {
    std::vector<hostsim::ScenarioStep> steps;
    std::string error;
    ASSERT_TRUE(hostsim::ParseScenario(GetParam().step, &steps, &error)) << error;
    const std::vector<std::string> errors = hostsim::CheckScenario(steps);
    // An empty error text marks a step that must check cleanly.
    if (*GetParam().error == 0) {
        // The message, errors.front(), is only built when the expectation fails, which is exactly
        // when errors is not empty.
        EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("line 1: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(GetParam().error), std::string::npos) << errors[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, ScenarioCheckTest, ::testing::ValuesIn(CheckCases));

struct ExpectCase {
    const char* name;
    const char* scenario; // $FILE: a file holding "a\nb"
    const char* failure;  // "" when every expectation holds
};

// Arrays compare within a small tolerance (1.5 against 1.5000001 holds). Bytes in the file-text
// message count from 0: "a\nb" and "a\nc" first differ at byte 2. Hex bytes may be given in either
// case.
const ExpectCase ExpectCases[] = {
    {"ArrayRowsHold",
     "change r1 param ironData [[16,2,1.5]]\nexpect param r1 ironData [[16,2,1.5000001]]", ""},
    {"ArrayValueDiffers",
     "change r1 param ironData [[16,2,1.5]]\nexpect param r1 ironData [[16,2,1.6]]",
     "ironData is [[16,2,1.5]], expected [[16,2,1.6]]"},
    {"ArrayShapeDiffers",
     "change r1 param ironData [[16,2,1.5]]\nexpect param r1 ironData [[16,2]]",
     "ironData is [[16,2,1.5]], expected [[16,2]]"},
    {"ArrayGivenAsNumber", "expect param r1 ironData 16", "holds an array: give its rows as JSON"},
    {"EmptyArrayHolds", "change r1 param ironListingData []\nexpect param r1 ironListingData []",
     ""},
    {"PositionHolds", "change r1 pos 2.5 -1\nexpect element r1 pos 2.5 -1", ""},
    {"PositionDiffers", "expect element r1 pos 1 0", "r1 is at 0.000000 0.000000, expected 1 0"},
    {"LayerAndStoryHold", "expect element r1 layer 1\nexpect element r1 story 0", ""},
    {"WallLayerHolds", "expect element w1 layer 1", ""},
    {"WallHasNoPosition", "expect element w1 pos 0 0", "w1 is no object"},
    {"StoryDiffers", "expect element r1 story 2", "r1 is on story 0, expected 2"},
    {"UndoStepByNumberAndLast",
     "menu 100 3\nmenu 100 4\nexpect undo-step 1 \"Fake\"\nexpect undo-step last \"Fake\"", ""},
    {"UndoStepNameDiffers", "menu 100 3\nexpect undo-step last \"Other\"",
     "undo step last is \"Fake\", expected \"Other\""},
    {"NoSuchUndoStep", "expect undo-step 1 \"Fake\"", "there are 0"},
    {"JournalLineHolds", "menu 100 7\nmenu 100 3\nexpect journal-containing \"element created\"",
     ""},
    // The step's own mark is no journal line.
    {"JournalLineMissing", "expect journal-containing \"never logged\"",
     "no journal line contains \"never logged\""},
    {"FileTextHolds", "expect file $FILE \"a\\nb\"", ""},
    {"FileTextDiffers", "expect file $FILE \"a\\nc\"",
     "holds 3 bytes, expected 3; they differ from byte 2: \"b\" instead of \"c\""},
    {"FileBytesHold", "expect file-bytes $FILE 610A62", ""},
    {"FileBytesDiffer", "expect file-bytes $FILE 610a", "holds 3 bytes, expected 2"},
    {"FileNotWritten", "expect file $FILE.missing \"a\"", "was not written"},
};

// Joins the fake-plugin fixture with a case from the ExpectCases table.
class ExpectationTest : public FakePluginTest, public ::testing::WithParamInterface<ExpectCase> {};

TEST_P(ExpectationTest, HoldsOrSaysWhatDiffers) {
    // mkstemp fills in the XXXXXX in tmpl, so tmpl then holds the path of the new file, which gets
    // the 3 bytes "a\nb".
    char tmpl[] = "/tmp/hostsim-expect-XXXXXX";
    const int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "a\nb", 3), 3);
    close(fd);
    std::string text = GetParam().scenario;
    // Replaces every $FILE; "$FILE.missing" becomes that path plus a suffix, which names a file
    // that was never written.
    for (std::size_t at; (at = text.find("$FILE")) != std::string::npos;)
        text.replace(at, 5, tmpl);

    SelectedRebar("Q");
    // Adds a wall w1 next to rebar r1 for the wall cases, such as one where a position check on w1
    // fails with "w1 is no object".
    host.project().AddElement(API_WallID, 1, 0, "w1");
    std::vector<hostsim::ScenarioStep> steps;
    std::string error;
    ASSERT_TRUE(hostsim::ParseScenario(text, &steps, &error)) << error;
    // Every case must pass the check stage, so any failure here comes from running the step.
    EXPECT_TRUE(hostsim::CheckScenario(steps).empty());
    std::ostringstream out;
    const hostsim::ScenarioResult r = hostsim::RunScenario(host, steps, out);
    // The file is removed straight after the run, before the results are tested.
    unlink(tmpl);
    if (*GetParam().failure == 0) {
        EXPECT_EQ(r.failures, 0) << out.str();
    } else {
        // A failing case must fail exactly once, on the expectation it names.
        EXPECT_EQ(r.failures, 1) << out.str();
        EXPECT_NE(out.str().find(GetParam().failure), std::string::npos) << out.str();
    }
}

// Each instance is named by its case's name field, not by an index.
INSTANTIATE_TEST_SUITE_P(Expect, ExpectationTest, ::testing::ValuesIn(ExpectCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// Every queue of answers is looked at when a run ends, the dialog kit's too.
TEST(ScriptTest, UnusedNamesEveryQueueThatStillHoldsAnswers) {
    hostsim::Script script;
    // A fresh Script has no unused answers.
    EXPECT_TRUE(script.Unused().empty());
    script.CancelProcessAt(1);
    script.AnswerPoint({1, 2, 3});
    script.CancelPoint();
    script.AnswerDialog({});
    script.AnswerAlert(1);
    script.CancelFile();
    // Unused reports each queue in a fixed order. The point answer and the point cancel share one
    // queue and count as 2 answers, and the dialog kit's queue is reported in the same way as the
    // others.
    EXPECT_EQ(script.Unused(), (std::vector<std::string>{
                                   "cancel-process: 1 answer never used",
                                   "point: 2 answers never used", "dialog: 1 answer never used",
                                   "alert: 1 answer never used", "file: 1 answer never used"}));
}
