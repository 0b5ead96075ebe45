// The dialog kit end to end: a plug-in runs the add-on's dialog resources
// through the kit's calls, and scenario scripts play the user's part.
#include "hostsim/Host.h"
#include "hostsim/Scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

class DialogKitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Loading has to succeed before any scenario can open a dialog; if it fails, the journal's
        // log is printed so the cause is visible.
        ASSERT_EQ(host.LoadPlugin(HOSTSIM_DIALOG_PLUGIN), NoError)
            << ::testing::PrintToString(host.journal().log);
        // Misuse recorded while loading, such as a resource the kit refuses, fails every test
        // here. The message with front() is only evaluated when the assertion fails, so an empty
        // list is never read.
        ASSERT_TRUE(host.journal().misuse.empty()) << host.journal().misuse.front();
        // The project is reset first and layer 2 is added after it, because the reset would
        // otherwise remove it; "pick 6 2" and the "layer 2" report depend on this second layer.
        host.ResetProject();
        host.project().layers.push_back({2, "Second", false, false});
    }

    // Runs the scenario; answers its failures, output in out_.
    int Run(const std::string& text) {
        // Runs one scenario text: parses it, plays it against the host, keeps the printed
        // narration in out_ for messages and find() checks, and returns the number of failed
        // steps.
        std::vector<hostsim::ScenarioStep> steps;
        std::string error;
        // A parse error is only an EXPECT, so the run still goes on with whatever steps were
        // parsed, and the error shows next to any later failures.
        EXPECT_TRUE(hostsim::ParseScenario(text, &steps, &error)) << error;
        std::ostringstream out;
        const int failures = hostsim::RunScenario(host, steps, out).failures;
        out_ = out.str();
        return failures;
    }

    hostsim::Host host;
    std::string out_;
};

// The ID dialog refuses OK while its edit text is empty and while the ID is
// in use, stays open with its warning shown, and accepts once a new ID is
// typed; the layer pop-up and the check box take the user's choices.
TEST_F(DialogKitTest, DialogRefusesOkUntilTheScriptTypesAnAcceptableId) {
    // The dialog block is queued before the menu command that opens it, and is played when dialog
    // 32511 opens. The first OK with an empty edit text only draws the length report and leaves
    // the dialog open. "C1" shows warning item 5. "B7" on layer 2 with item 7 unticked is accepted
    // and reported as "cut 0". "expect no-report" requires that no reports follow those four.
    EXPECT_EQ(Run(R"(
dialog 32511
  expect dialog-item 3 text "Define the object's ID:"
  expect dialog-item 5 visible off
  expect dialog-item 6 value 1
  expect dialog-item 7 value 1
  click 1
  expect dialog-item 4 text ""
  type 4 "C1"
  click 1
  expect dialog-item 5 visible on
  type 4 "B7"
  pick 6 2
  tick 7 off
  click 1
end
menu 32510 1
expect report "ID must be at least 1 character long!"
expect report "layer 2"
expect report "ID B7 layer 2 cut 0"
expect report "result 1"
expect no-report
expect dialog 32511 1
)"),
              0)
        << out_;
    // These are narration lines printed by the runner, not failures: one for each refused OK and
    // one for the final close.
    EXPECT_NE(out_.find("dialog 32511 stays open"), std::string::npos) << out_;
    EXPECT_NE(out_.find("dialog 32511 closed with 1"), std::string::npos) << out_;
    ASSERT_EQ(host.journal().dialogs.size(), 1u);
    EXPECT_EQ(host.journal().dialogs[0].resId, 32511);
    EXPECT_EQ(host.journal().dialogs[0].scriptLine, 2);
    EXPECT_TRUE(host.journal().misuse.empty());
}

// The list view holds the rows the plug-in inserted; selecting rows sends the
// change message, which enables OK only while a row is selected.
TEST_F(DialogKitTest, ListViewRowsAndSelectionReachTheHandler) {
    // The row count, row text and both sizes come from the handler's init calls. OK starts
    // disabled and follows the selection through the change message. Selecting rows 1 and 3 makes
    // the handler report the first selected row and the count, "chosen 1 of 2". The one-line
    // "dialog 32512 click 2" form then cancels the second opening, which gives result 2.
    EXPECT_EQ(Run(R"(
dialog 32512
  expect dialog-item 4 rows 3
  expect dialog-item 4 row 2 "B2 [1 pcs]"
  expect dialog-item 4 item-size 235 255
  expect dialog-item 4 image-size 225 225
  expect dialog-item 4 selected none
  expect dialog-item 1 enabled off
  select 4 2
  expect dialog-item 1 enabled on
  select 4 none
  expect dialog-item 1 enabled off
  select 4 1 3
  expect dialog-item 4 selected 1 3
  click 1
end
menu 32510 2
expect report "chosen 1 of 2"
expect report "result 1"
dialog 32512 click 2
menu 32510 2
expect report "result 2"
)"),
              0)
        << out_;
}

// Alert and file answers are queued and used first in, first out: the first alert gets button 2
// and the second gets button 1. "file cancel" makes Invoke return false, so the plug-in reports
// "file cancelled".
TEST_F(DialogKitTest, AlertsAndFileDialogsTakeTheirAnswersInOrder) {
    EXPECT_EQ(Run(R"(
alert 2
alert 1
menu 32510 4
menu 32510 4
expect report "alert 2"
expect report "alert 1"
file /tmp/list.txt
file cancel
menu 32510 5
menu 32510 5
expect report "file /tmp/list.txt"
expect report "file cancelled"
dialog 32510 click 1
menu 32510 3
expect report "result 1"
)"),
              0)
        << out_;
    // The narration quotes the alert's title and text from the plug-in's resources, byte for byte
    // as the resource holds them.
    EXPECT_NE(out_.find("alert 32520 \"Reinforce AC elements\" shown: \"Do you want to assign "
                        "additional reinforment to the base AC elements?\""),
              std::string::npos)
        << out_;
    EXPECT_NE(out_.find("answered with button 2 \"Make additional reinforcement\""),
              std::string::npos)
        << out_;
    // The file dialog narration shows the filter the plug-in added, together with the path that
    // answered it.
    EXPECT_NE(out_.find("file dialog (type 4, filters *.txt) answered \"/tmp/list.txt\""),
              std::string::npos)
        << out_;
    const auto& d = host.journal().dialogs;
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[0].kind, "alert");
    EXPECT_EQ(d[0].result, 2);
    EXPECT_EQ(d[0].scriptLine, 2);
    EXPECT_EQ(d[3].kind, "file");
    EXPECT_EQ(d[3].result, 0);
    EXPECT_EQ(d[4].kind, "dialog");
}

// Every part of the user's script that cannot be played as written fails the
// run at the line that wrote it (or at the step that opened the dialog).
struct LoudCase {
    const char* name;
    std::string scenario;
    const char* failure; // the whole FAILED line expected in the output
    const char* report;  // what the plug-in got, "" when not checked
};

const LoudCase LoudCases[] = {
    {"no script", "menu 32510 3\n",
     "FAILED (line 1): dialog 32510 opened with no script queued; closed with Cancel", "result 2"},
    {"unused script", "dialog 32511 click 2\n",
     "FAILED (line 1): the script of dialog 32511 was never used: no such dialog opened", ""},
    {"script for another dialog", "dialog 32512 click 2\nmenu 32510 3\n",
     "FAILED (line 1): the script is for dialog 32512, but dialog 32510 opened; closed with Cancel",
     "result 2"},
    {"unknown item", "dialog 32510\nclick 9\nclick 1\nend\nmenu 32510 3\n",
     "FAILED (line 2): dialog 32510 has no item 9", "result 1"},
    {"wrong kind", "dialog 32510\ntype 3 \"x\"\nclick 2\nend\nmenu 32510 3\n",
     "FAILED (line 2): dialog 32510 item 3 (static) is no edit text", "result 2"},
    {"click on a check box", "dialog 32511\nclick 7\nclick 2\nend\nmenu 32510 1\n",
     "FAILED (line 2): dialog 32511 item 7 (check) is no button", "result 2"},
    {"left open", "dialog 32511\nclick 1\nend\nmenu 32510 1\n",
     "FAILED (line 1): dialog 32511 still open when its script ended; closed with Cancel",
     "result 2"},
    {"actions after closing", "dialog 32510\nclick 1\nclick 2\nend\nmenu 32510 3\n",
     "FAILED (line 3): dialog 32510 closed with 1 at line 2; the rest of its script was not played",
     "result 1"},
    {"script without end", "dialog 32510\nclick 1\n",
     "FAILED (line 1): the script of dialog 32510 has no end", ""},
    {"disabled button", "dialog 32512\nclick 1\nclick 2\nend\nmenu 32510 2\n",
     "FAILED (line 2): dialog 32512 item 1 (button) is disabled", "result 2"},
    {"hidden item", "dialog 32511\ntype 4 \"C1\"\nclick 1\ntick 5 on\nclick 2\nend\nmenu 32510 1\n",
     "FAILED (line 4): dialog 32511 item 5 (static) is no check box", "result 2"},
    {"too long for the edit text",
     "dialog 32511\ntype 4 \"" + std::string(129, 'x') + "\"\nclick 2\nend\nmenu 32510 1\n",
     "FAILED (line 2): dialog 32511 item 4 (edit) holds at most 128 characters", "result 2"},
    {"no such layer", "dialog 32511\npick 6 9\nclick 2\nend\nmenu 32510 1\n",
     "FAILED (line 2): dialog 32511 item 6 (user) is a layer pop-up; there is no layer 9",
     "result 2"},
    {"no such row", "dialog 32512\nselect 4 4\nclick 2\nend\nmenu 32510 2\n",
     "FAILED (line 2): dialog 32512 item 4 (listview) has no row 4 (it has 3)", "result 2"},
    {"expectation that does not hold",
     "dialog 32511\nexpect dialog-item 5 visible on\nclick 2\nend\nmenu 32510 1\n",
     "FAILED (line 2): dialog 32511 item 5 (static) is visible off, expected on", "result 2"},
    {"item expectation outside a script", "expect dialog-item 1 text \"OK\"\n",
     "FAILED (line 1): expect dialog-item stands inside a dialog script", ""},
    {"unknown action", "dialog 32510\nwiggle 1\nclick 1\nend\nmenu 32510 3\n",
     "FAILED (line 2): dialog actions:", "result 1"},
    {"alert without answer", "menu 32510 4\n",
     "FAILED (line 1): alert 32520 \"Reinforce AC elements\" shown with no answer queued; "
     "answered with button 1",
     "alert 1"},
    {"alert button it does not have", "alert 3\nmenu 32510 4\n",
     "FAILED (line 1): alert 32520 \"Reinforce AC elements\" has 2 buttons, no button 3; answered "
     "with button 1",
     "alert 1"},
    {"unused alert answer", "alert 1\n",
     "FAILED (line 1): the alert answer 1 was never used: no alert was shown", ""},
    {"file dialog without answer", "menu 32510 5\n",
     "FAILED (line 1): file dialog (type 4, filters *.txt) shown with no answer queued; cancelled",
     "file cancelled"},
    {"unused file answer", "file /tmp/x.txt\n",
     "FAILED (line 1): the file dialog answer /tmp/x.txt was never used: no file dialog was shown",
     ""},
    {"dialog closed otherwise", "dialog 32510 click 2\nmenu 32510 3\nexpect dialog 32510 1\n",
     "FAILED (line 3): dialog 32510 closed with 2, expected 1", "result 2"},
};

// Each case must give at least one failure and contain its FAILED line anywhere in the output. A
// case with a non-empty report must also leave that text as the plug-in's last report.
TEST_F(DialogKitTest, ScriptsThatCannotBePlayedFailTheRunAtTheirLine) {
    for (const LoudCase& c : LoudCases) {
        SCOPED_TRACE(c.name);
        // The project is reset before every case so that earlier cases do not change the later
        // ones.
        host.ResetProject();
        EXPECT_GE(Run(c.scenario), 1) << out_;
        EXPECT_NE(out_.find(c.failure), std::string::npos) << out_;
        if (*c.report != 0) {
            const auto reports = host.journal().ReportTexts();
            ASSERT_FALSE(reports.empty()) << out_;
            EXPECT_EQ(reports.back(), c.report) << out_;
        }
    }
}

// The plug-in's own mistakes with the kit are misuse: an item call on a
// dialog that is not open, a dialog its resources do not hold.
TEST_F(DialogKitTest, KitCallsOutsideAnOpenDialogAreMisuse) {
    // Menu 7 sets an item text on dialog 32511 while no dialog is open. Menu 6 asks for dialog
    // 999, which is not in the resources, and gets 0 back. Both are logged as plug-in misuse
    // rather than scenario failures, so the run itself has 0 failures.
    EXPECT_EQ(Run("menu 32510 7\nmenu 32510 6\nexpect report \"result 0\"\n"), 0) << out_;
    const auto& misuse = host.journal().misuse;
    ASSERT_EQ(misuse.size(), 2u);
    EXPECT_EQ(misuse[0], "dialog kit 'STXT' on dialog 32511, which is not open");
    EXPECT_EQ(misuse[1], "DGModalDialog: the plug-in's resources have no dialog 999");
}

// A dialog answered in one go through the host's script: texts typed, then
// the click.
TEST_F(DialogKitTest, OneGoAnswerTypesThenClicks) {
    // The answer is keyed by item number: text "K2" for edit text 4 and value 0 for check box 7.
    // The pop-up is left alone, so the report shows layer 1 and cut 0, and the dialog closes with
    // 1.
    hostsim::DialogAnswer answer;
    answer.resId = 32511;
    answer.texts[4] = "K2";
    answer.values[7] = 0;
    host.script().AnswerDialog(answer);
    host.InvokeMenu(32510, 1);
    const auto reports = host.journal().ReportTexts();
    EXPECT_EQ(reports, (std::vector<std::string>{"ID K2 layer 1 cut 0", "result 1"}));
    EXPECT_TRUE(host.journal().answerFailures.empty());
}

} // namespace

namespace {

// A dialog or alert resource that breaks the format is refused when the
// plug-in loads, with a message naming it.
TEST(DialogResourceTest, BrokenResourcesAreRefusedByName) {
    // A broken resource fragment, with the message the load is expected to give after "resource
    // file unreadable: ".
    struct Case {
        const char* resources;
        const char* message;
    };
    const Case cases[] = {
        {R"("dialogs": {"5": {"title": "t", "size": [1, 1], "items": [{"kind": "knob", "pos": [0, 0], "size": [1, 1]}]}})",
         "dialog 5 item 1 has no known \"kind\""},
        {R"("dialogs": {"5": {"title": "t", "size": [1, 1], "items": [{"kind": "button", "pos": [0, 0], "size": [1, 1], "maxChars": 4}]}})",
         "dialog 5 item 1 \"maxChars\" belongs to an edit text, from 1 to 32767"},
        {R"("dialogs": {"5": {"title": "t", "size": [1, 1], "items": [{"kind": "listview", "pos": [0, 0], "size": [1, 1], "text": "x"}]}})",
         "dialog 5 item 1 \"text\" is wrong for a listview"},
        {R"("dialogs": {"5": {"title": "t", "size": [1, -1], "items": []}})",
         "dialog 5 \"size\" and \"pos\" are two whole numbers each"},
        {R"("dialogs": {"0": {}})", "dialogs: id 0 is no number from 1 to 32767"},
        {R"("alerts": {"7": {"title": "t", "text": "x", "buttons": ["a", "b", "c", "d"]}})",
         "alert 7 needs one to three \"buttons\" texts"},
    };
    // The directory is named after the process id, so test runs in parallel processes do not write
    // each other's resource files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("dialog-resources-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The plug-in is copied into the directory so that the resource file written next to it is the
    // one the load reads.
    const std::filesystem::path plugin = dir / "DialogPlugin.so";
    std::filesystem::copy_file(HOSTSIM_DIALOG_PLUGIN, plugin,
                               std::filesystem::copy_options::overwrite_existing);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resources);
        // Every case writes a whole file: a valid MDID and strings entry plus the one broken
        // fragment. The temporary stream is flushed and closed at the end of the statement, before
        // the load reads it.
        std::ofstream(dir / "DialogPlugin.rsrc")
            << R"({"MDID": {"developer": 1, "local": 2}, "strings": {"32510": ["a"]}, )"
            << c.resources << "}";
        hostsim::Host host;
        // The load's return code is not checked. The refusal is expected as the first misuse entry
        // instead.
        host.LoadPlugin(plugin.string());
        const auto& misuse = host.journal().misuse;
        ASSERT_FALSE(misuse.empty());
        EXPECT_EQ(misuse.front(), std::string("resource file unreadable: ") + c.message);
        // The plug-in is unloaded so that the next case loads it again with the file rewritten.
        host.UnloadPlugin();
    }
    std::filesystem::remove_all(dir);
}

} // namespace
