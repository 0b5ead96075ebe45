// hostsim_run as a process: what it refuses before loading the plug-in, what
// fails a run, and what it leaves in the output folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The default project: a single rebar element labelled r1, which the scenarios below select, move
// and expect by that label.
const char* GoodProject = R"({"elements": [{"label": "r1", "part": "rf_rebar"}]})";

// Reads a file's bytes. A file that cannot be opened yields an empty string, so a missing stdout
// or journal shows up as a failed find.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream truncates the file and is closed at the end of the statement, so the text
// is on disk before the runner starts.
void WriteAll(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

struct RunResult {
    // Stays -1 until a run has set it.
    int exit = -1;
    std::string out, err;
};

// Each test gets its own temporary folder, made in SetUp and removed in TearDown. It holds the
// inputs, the redirected output and the output folder.
class RunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so the template must be a writable array, not a
        // string literal. If it fails, the test stops before dir is set.
        char tmpl[] = "/tmp/hostsim-runner-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of TearDown.
        fs::remove_all(dir, ec);
    }

    RunResult Run(const std::string& scenario, const std::string& project = GoodProject,
                  const std::string& plugin = HOSTSIM_FAKE_PLUGIN, std::string out = "") {
        // With no out given, every Run in a test writes into the same dir/out, so a later run sees
        // what an earlier one left.
        if (out.empty())
            out = (dir / "out").string();
        // Both inputs are rewritten on each call, so a second Run in a test replaces the first
        // run's scenario and project.
        WriteAll(dir / "scenario.txt", scenario);
        WriteAll(dir / "project.json", project);
        return RunFiles(plugin, (dir / "project.json").string(), (dir / "scenario.txt").string(),
                        out);
    }

    // The runner on files as they are; the update check asks a port where
    // nothing listens.
    RunResult RunFiles(const std::string& plugin, const std::string& project,
                       const std::string& scenario, const std::string& out,
                       const std::string& extra = "") {
        // Every path is wrapped in single quotes for the shell, and extra goes in unquoted after
        // --out. stdout and stderr go to files in dir, and each run overwrites them.
        const std::string cmd = std::string("REBARION_UPDATE_HOST=127.0.0.1:1 '") + HOSTSIM_RUN +
                                "' --plugin '" + plugin + "' --project '" + project +
                                "' --scenario '" + scenario + "' --out '" + out + "'" + extra +
                                " > '" + (dir / "stdout").string() + "' 2> '" +
                                (dir / "stderr").string() + "'";
        const int status = std::system(cmd.c_str());
        RunResult r;
        // A normal exit gives its code. A run killed by a signal gives 128 plus the signal number,
        // as a shell reports it: signal 11 gives 139. Such a run therefore never reads as 0, 1 or
        // 2.
        r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = ReadAll(dir / "stdout");
        r.err = ReadAll(dir / "stderr");
        return r;
    }

    fs::path dir;
};

// One case the runner must refuse or fail, with the exit it must give and a piece of text it must
// print.
struct BadRun {
    const char* name;
    const char* scenario;
    const char* project; // null: a good one
    const char* plugin;  // null: the fake plug-in
    // 2 where the input or the plug-in is refused, 1 where a run goes ahead but fails.
    int exit;
    const char* says; // in stdout or stderr
};

// Exit 2 cases refuse scenario lines, numbers, the plug-in, the project or its geometry. Exit 1
// cases are failed steps and answers or faults left unused. 4294967299 is 2^32 + 3 and would read
// as 3 if cut to 32 bits. 0x1ffffffff needs 33 bits. UnloadablePlugin passes a JSON file as the
// plug-in, so the file exists but cannot load.
const BadRun BadRuns[] = {
    {"UnknownStep", "menu 100 7\nfrobnicate 1\n", nullptr, nullptr, 2,
     "scenario.txt: line 2: unknown step \"frobnicate\""},
    {"MissingWords", "menu 100\n", nullptr, nullptr, 2,
     "scenario.txt: line 1: menu: expects <menuResId> <item>"},
    {"ExpectationMissingWords", "expect param r1\n", nullptr, nullptr, 2,
     "line 1: expect param: expects <el> <name>"},
    {"UnknownExpectation", "expect nothing-at-all\n", nullptr, nullptr, 2,
     "line 1: expect: unknown expectation \"nothing-at-all\""},
    {"HugeNumber", "point 1e999 0 0\n", nullptr, nullptr, 2,
     "line 1: point: \"1e999\" is beyond the range of numbers"},
    {"HugeNumberInJson", "change r1 param ironData [[1e999,1,2]]\n", nullptr, nullptr, 2,
     "line 1: change: \"[[1e999,1,2]]\" holds a number beyond the range"},
    {"BrokenJson", "change r1 param ironData [[1,2\n", nullptr, nullptr, 2,
     "line 1: change: \"[[1,2\" is not JSON"},
    {"UnclosedQuote", "expect report \"open\n", nullptr, nullptr, 2,
     "scenario.txt: line 1: unclosed quote at column 15"},
    {"UnknownFaultService", "fault GetElephant 1 5\n", nullptr, nullptr, 2,
     "line 1: fault: unknown service \"GetElephant\""},
    {"FaultServiceWrongCase", "fault getelement 1 5\n", nullptr, nullptr, 2,
     "names are case-sensitive: GetElement"},
    {"FaultCodeWrongCase", "fault Environment:glib 1 5\n", nullptr, nullptr, 2,
     "codes are case-sensitive: Environment:GLIB"},
    {"FaultAtCallZero", "fault GetElement 0 5\n", nullptr, nullptr, 2,
     "line 1: fault: \"0\" is out of range"},
    {"FaultCodeBeyond32Bits", "fault GetElement 1 0x1ffffffff\n", nullptr, nullptr, 2,
     "\"0x1ffffffff\" is not a 32-bit code"},
    {"EventCodeWraps", "event 4294967299 r1\n", nullptr, nullptr, 2,
     "line 1: event: \"4294967299\" is out of range"},
    {"MissingPlugin", "menu 100 7\n", nullptr, "/nonexistent/NoPlugin.so", 2,
     "cannot find the plug-in /nonexistent/NoPlugin.so"},
    {"UnloadablePlugin", "menu 100 7\n", "{}", HOSTSIM_EXAMPLES_DIR "/project.json", 2,
     "did not load (0x"},
    {"BadProjectJson", "menu 100 7\n", "{\"elements\": [", nullptr, 2, "project.json: "},
    {"HugeNumberInProject", "menu 100 7\n",
     R"({"elements": [{"label": "r1", "part": "rf_rebar", "pos": [1e999, 0]}]})", nullptr, 2,
     "project.json: "},
    {"UnknownTopLevelKey", "menu 100 7\n", R"({"element": [{"part": "rf_rebar"}]})", nullptr, 2,
     "project: the top level: unknown key \"element\" (the keys known here: composites, "
     "databases, defaults, elements, layers, libraries"},
    {"UnknownWallKey", "menu 100 7\n",
     R"({"elements": [{"label": "w1", "type": "wall", "thicknes": 0.25}]})", nullptr, 2,
     "project: element \"w1\": unknown key \"thicknes\" (the keys known here: arcAngle, "
     "baseOffset, begin, composite, end, flipped, geometry, group, guid, height, info, label, "
     "layer, openings, outline, refLine, refLineOffset, slantAlpha, slantBeta, story, "
     "structure, thickness, type)"},
    {"UnknownRoofKey", "menu 100 7\n",
     R"({"elements": [{"type": "roof", "slop": 0.3, "polygon": [[[0, 0], [1, 0], [1, 1]]]}]})",
     nullptr, 2,
     "project: element #1: unknown key \"slop\" (the keys known here: class, group, guid"},
    {"UnknownOpeningKey", "menu 100 7\n",
     R"({"elements": [{"type": "wall", "openings": [{"width": 1, "sil": 0.9}]}]})", nullptr, 2,
     "element #1 opening #1: unknown key \"sil\" (the keys known here: begin, height, sill, "
     "width)"},
    {"UnknownLayerKey", "menu 100 7\n", R"({"layers": [{"index": 1, "lock": true}]})", nullptr, 2,
     "layer #1: unknown key \"lock\""},
    {"BowTieSlab", "menu 100 7\n",
     R"({"elements": [{"label": "s1", "type": "slab",
                       "polygon": [[[0, 0], [1, 1], [1, 0], [0, 1]]]}]})",
     nullptr, 2, "element \"s1\": field \"polygon\" contour 1 edge 1 crosses contour 1 edge 3"},
    {"SelfCrossingSlab", "menu 100 7\n",
     R"({"elements": [{"label": "s1", "type": "slab",
                       "polygon": [[[0, 0], [4, 0], [4, 2], [2, 2], [2, -1], [0, -1]]]}]})",
     nullptr, 2, "element \"s1\": field \"polygon\" contour 1 edge 1 crosses contour 1 edge 4"},
    {"ArcEdgeCrossingAHole", "menu 100 7\n",
     R"({"elements": [{"label": "s1", "type": "slab",
                       "polygon": [[[0, 0], [4, 0, 1.5], [4, 4], [0, 4]],
                                   [[4.5, 1.5], [5.5, 1.5], [5.5, 2.5], [4.5, 2.5]]]}]})",
     nullptr, 2, "element \"s1\": field \"polygon\" contour 1 edge 2 crosses contour 2 edge 1"},
    {"HoleOutsideTheOutline", "menu 100 7\n",
     R"({"elements": [{"label": "s1", "type": "slab",
                       "polygon": [[[0, 0], [4, 0], [4, 4], [0, 4]],
                                   [[5, 1], [6, 1], [6, 2], [5, 2]]]}]})",
     nullptr, 2, "element \"s1\": field \"polygon\" contour 2 (a hole) lies outside the outline"},
    {"ReshapedIntoABowTie", "reshape s1 polygon [[[0,0],[1,1],[1,0],[0,1]]]\nexpect elements 2\n",
     R"({"elements": [{"label": "r1", "part": "rf_rebar"}, {"label": "s1", "type": "slab",
                       "polygon": [[[0, 0], [1, 0], [1, 1], [0, 1]]]}]})",
     nullptr, 2,
     "line 1: reshape: the polygon: field \"polygon\" contour 1 edge 1 crosses contour 1 edge 3"},
    {"SettingsWithAnUnknownParameter", "menu 100 7\nsettings rf_mesh iPositon=1\n", nullptr,
     nullptr, 2,
     "scenario.txt: line 2: settings: rf_mesh has no number parameter \"iPositon\" (its number "
     "parameters: "},
    {"PointInputWithNoAnswer", "menu 100 6\nexpect elements 1\n", nullptr, nullptr, 1,
     "FAILED (line 1): point input \""},
    {"SummaryCountsUnusedAnswers", "point 1 2 3\n", nullptr, nullptr, 1,
     "1 steps, 1 failed (0 in steps, 1 unused"},
    {"FaultNeverFires", "fault GetElement 1000 0x81060001\n", nullptr, nullptr, 1,
     "UNUSED: fault never fired: GetElement: call 1000 answers 0x81060001"},
    {"PointNeverUsed", "point 1 2 3\n", nullptr, nullptr, 1,
     "UNUSED: answer never used: point: 1 answer never used"},
    {"CancelNeverUsed", "cancel-process 2\n", nullptr, nullptr, 1,
     "UNUSED: answer never used: cancel-process"},
    {"EventForUnknownElement", "event changed ghost\n", nullptr, nullptr, 1,
     "FAILED (line 1): unknown element \"ghost\""},
    {"EventForUnknownGuid", "event changed {00000000-0000-0000-0000-00000000BEEF}\n", nullptr,
     nullptr, 1, "FAILED (line 1): unknown element"},
};

class BadRunTest : public RunnerTest, public ::testing::WithParamInterface<BadRun> {};

TEST_P(BadRunTest, FailsWithAClearMessage) {
    const BadRun& c = GetParam();
    // A null project or plug-in in the table means the defaults.
    const RunResult r = Run(c.scenario, c.project ? c.project : GoodProject,
                            c.plugin ? c.plugin : HOSTSIM_FAKE_PLUGIN);
    EXPECT_EQ(r.exit, c.exit) << r.out << r.err;
    // stdout and stderr are searched together, as a case's message may land in either.
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
    // Refused input is refused before the plug-in is loaded.
    if (c.exit == 2 && c.plugin == nullptr) {
        // Checked only where the default plug-in is used, since the cases that name their own
        // plug-in fail at the loading itself.
        EXPECT_EQ(r.out.find("loading"), std::string::npos) << r.out;
    }
}

// Each instance is named from the case's name field, so that field must stay a valid test name.
INSTANTIATE_TEST_SUITE_P(Runner, BadRunTest, ::testing::ValuesIn(BadRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, AnOutputFolderThatCannotBeMadeIsRefusedBeforeLoading) {
    WriteAll(dir / "plain-file", "x");
    // The output folder is asked for inside a regular file, so it can never be made.
    const RunResult r = Run("menu 100 7\n", GoodProject, HOSTSIM_FAKE_PLUGIN,
                            (dir / "plain-file" / "out").string());
    EXPECT_EQ(r.exit, 2) << r.out << r.err;
    EXPECT_NE(r.err.find("cannot write into the output folder"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("loading"), std::string::npos) << r.out;
}

TEST_F(RunnerTest, EveryScenarioErrorIsListedAtOnce) {
    const RunResult r = Run("menu 100\nselect r1\nfault Nope 1 5\npoint 1 2\n");
    EXPECT_EQ(r.exit, 2);
    for (const char* line : {"line 1: menu:", "line 3: fault:", "line 4: point:"})
        EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
    EXPECT_EQ(r.err.find("line 2"), std::string::npos) << r.err;
}

TEST_F(RunnerTest, JournalMarksEachStepAndKeepsTheWholeRun) {
    const RunResult r = Run("menu 100 7\nexpect report \"wrong\"\nmenu 100 3\n");
    EXPECT_EQ(r.exit, 1) << r.out << r.err;
    const std::string journal = ReadAll(dir / "out" / "journal.txt");
    const std::size_t load = journal.find("initialise: 0x00000000");
    const std::size_t step1 = journal.find("== line 1: menu 100 7");
    const std::size_t failed = journal.find("FAILED (line 2): expected report \"wrong\"");
    const std::size_t step3 = journal.find("== line 3: menu 100 3");
    // Searched from step 3 on, so the element found is the one that step created.
    const std::size_t created = journal.find("element created", step3);
    const std::size_t unload = journal.find("free data: 0x00000000");
    for (std::size_t at : {load, step1, failed, step3, created, unload})
        ASSERT_NE(at, std::string::npos) << journal;
    EXPECT_LT(load, step1);
    EXPECT_LT(step1, failed);
    EXPECT_LT(failed, step3);
    EXPECT_LT(created, unload);
    EXPECT_NE(r.out.find("3 steps, 1 failed"), std::string::npos) << r.out;
}

TEST_F(RunnerTest, FaultCodesArePrintedInHexEverywhere) {
    // The fault code is given in decimal. As a 32-bit pattern, -2130313215 is 2^32 - 2130313215 =
    // 2164654081 = 0x81060001, the form the output must show.
    const RunResult r = Run("fault Environment:GLIB 1 -2130313215\nmenu 100 7\n"
                            "expect report \"library -2130313215\"\n");
    EXPECT_EQ(r.exit, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("fault: Environment:GLIB answers 0x81060001"), std::string::npos) << r.out;
}

} // namespace

namespace {

TEST_F(RunnerTest, AHugeNumberInALibraryIsRefusedBeforeLoading) {
    // A library part whose parameter value 1e999 lies beyond the double range; the project names
    // this library by its full path.
    WriteAll(dir / "huge.lcf", R"({"format": "object-library", "name": "Huge", "parts": [
        {"name": "huge", "ownUnID": "{0E02560F-F2D4-4111-B77D-A281F38B95E3}-{F2C5F222-5978-408E-AF31-1F05C8E5C954}",
         "parameters": [{"name": "A", "type": "Length", "value": 1e999}]}]})");
    const RunResult r =
        Run("menu 100 7\n", R"({"libraries": [")" + (dir / "huge.lcf").string() + R"("]})");
    // Refused with exit 2 and with no loading line, like the other refusals.
    EXPECT_EQ(r.exit, 2) << r.out << r.err;
    EXPECT_NE(r.err.find("huge.lcf: library file: part huge: parameter A: value must be a finite "
                         "number, not a number beyond the double range"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find("loading"), std::string::npos) << r.out;
}

TEST_F(RunnerTest, AFolderIsNoScenario) {
    // The scenario path names a folder that exists; the runner must refuse it with exit 2.
    fs::create_directories(dir / "folder");
    WriteAll(dir / "project.json", GoodProject);
    // Built by hand rather than through RunFiles, without the update-host setting and with all
    // output thrown away; only the exit status is checked.
    const std::string cmd = std::string("'") + HOSTSIM_RUN + "' --plugin '" + HOSTSIM_FAKE_PLUGIN +
                            "' --project '" + (dir / "project.json").string() + "' --scenario '" +
                            (dir / "folder").string() + "' --out '" + (dir / "out").string() +
                            "' > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

} // namespace

// Beside the model the run leaves its plan picture: the project's elements
// as they ended, objects with an outline among them.
TEST_F(RunnerTest, PlanPictureIsWrittenBesideTheModel) {
    // Two elements: a rebar whose et_coords give its outline, and a three-cornered slab. The check
    // expects the rebar drawn as a closed path and the slab present under its label.
    const RunResult r = Run("expect elements 2\n",
                            R"({"elements": [{"label": "r1", "part": "rf_rebar",
                                 "params": {"et_coords": [[0, 0, 0], [0, 1, 0], [-1, 0, 0]]}},
                                {"label": "s1", "type": "slab", "level": 0, "offsetFromTop": 0,
                                 "thickness": 0.2, "polygon": [[[0, 0], [2, 0], [2, 1]]]}]})");
    EXPECT_EQ(r.exit, 0) << r.out << r.err;
    const std::string svg = ReadAll(dir / "out" / "plan.svg");
    // rfind from position 0 tests only whether the text starts with the XML declaration.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u) << svg;
    EXPECT_NE(svg.find("<path class=\"rf-object\" id=\"rf-object:r1\" d=\"M0.0000 0.0000 L1.0000 "
                       "0.0000 Z"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("<path class=\"slab\" id=\"slab:s1\""), std::string::npos) << svg;
}

// What a run writes loads back, and a run of nothing writes it again byte for
// byte: the bundled example with the add-on, and a deletion that leaves
// links, user data and observation of an element that is gone.
struct RoundTrip {
    const char* name;
    const char* plugin;
    const char* project; // null: the bundled example's files
    // Used only together with a project of its own; the example case takes the example's scenario.
    const char* scenario;
};

// The example case runs the add-on on the bundled files. The other case deletes r2, which r3 links
// to and which links to r1; r2 also has user data and is observed and selected. The model written
// after the deletion must carry what r2 leaves behind and still read back.
const RoundTrip RoundTrips[] = {
    {"Example", HOSTSIM_ADDON_PLUGIN, nullptr, nullptr},
    {"DeletedLinkedElement", HOSTSIM_FAKE_PLUGIN,
     R"({"elements": [{"label": "r1", "part": "rf_rebar"}, {"label": "r2", "part": "rf_rebar"},
                      {"label": "r3", "part": "rf_rebar"}],
         "links": [{"from": "r3", "to": ["r2"]}, {"from": "r2", "to": ["r1"]}],
         "userData": [{"element": "r2", "version": 1, "hex": "00"}],
         "observed": ["r2", "r3"], "selection": ["r2", "r3"]})",
     "delete r2\n"},
};

class RoundTripTest : public RunnerTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(RoundTripTest, TheWrittenModelLoadsBackAndWritesAgainUnchanged) {
    const RoundTrip& c = GetParam();
    // By default these are the bundled example's project and scenario; a case with its own project
    // writes both inputs into dir.
    std::string project = HOSTSIM_EXAMPLES_DIR "/project.json";
    std::string scenario = HOSTSIM_EXAMPLES_DIR "/scenario.txt";
    if (c.project != nullptr) {
        WriteAll(dir / "project.json", c.project);
        WriteAll(dir / "scenario.txt", c.scenario);
        project = (dir / "project.json").string();
        scenario = (dir / "scenario.txt").string();
    }
    // The first run writes first/model.json. The second loads that file as its project and runs an
    // empty scenario into again, and the two models must match byte for byte.
    const RunResult first = RunFiles(c.plugin, project, scenario, (dir / "first").string());
    ASSERT_EQ(first.exit, 0) << first.out << first.err;
    // A scenario with no steps, so any difference can only come from reading and writing.
    WriteAll(dir / "nothing.txt", "");
    const RunResult again = RunFiles(c.plugin, (dir / "first" / "model.json").string(),
                                     (dir / "nothing.txt").string(), (dir / "again").string());
    ASSERT_EQ(again.exit, 0) << again.out << again.err;
    EXPECT_EQ(ReadAll(dir / "again" / "model.json"), ReadAll(dir / "first" / "model.json"));
}

INSTANTIATE_TEST_SUITE_P(Runner, RoundTripTest, ::testing::ValuesIn(RoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// The command line: --help and --version answer and exit 0; a wrong or
// missing option is named.
struct CommandLine {
    const char* name;
    // A std::string, since the Version case is put together at run time from the add-on's path.
    std::string args;
    int exit;
    const char* says; // in stdout or stderr
};

class CommandLineTest : public RunnerTest, public ::testing::WithParamInterface<CommandLine> {};

TEST_P(CommandLineTest, AnswersOrNamesTheWrongOption) {
    const CommandLine& c = GetParam();
    // The arguments go to the shell as they stand, so a case can leave options out or give one no
    // value.
    const std::string cmd = std::string("'") + HOSTSIM_RUN + "' " + c.args + " > '" +
                            (dir / "stdout").string() + "' 2> '" + (dir / "stderr").string() + "'";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    const std::string out = ReadAll(dir / "stdout"), err = ReadAll(dir / "stderr");
    EXPECT_EQ(WEXITSTATUS(status), c.exit) << out << err;
    EXPECT_NE((out + err).find(c.says), std::string::npos) << out << err;
}

// --version alone must name the runner; with --plugin it must also report the plug-in's version
// word. MissingOptions expects every absent option named in one message, in a fixed order.
// OptionWithoutValue ends on --out.
const CommandLine CommandLines[] = {
    {"Help", "--help", 0, "usage: hostsim_run --plugin <path> --project <project.json>"},
    {"Version", std::string("--version --plugin '") + HOSTSIM_ADDON_PLUGIN + "'", 0,
     "version word 0x00180002"},
    {"VersionNamesTheRunner", "--version", 0, "hostsim_run 1."},
    {"UnknownOption", "--plugin a --projct b --scenario c --out d", 2,
     "hostsim_run: unknown option \"--projct\""},
    {"MissingOptions", "--plugin a --out d", 2, "missing option --project, --scenario"},
    {"OptionWithoutValue", "--plugin a --project b --scenario c --out", 2,
     "option --out needs a value"},
    {"NoOptions", "", 2, "missing option --plugin, --project, --scenario, --out"},
};

INSTANTIATE_TEST_SUITE_P(Runner, CommandLineTest, ::testing::ValuesIn(CommandLines),
                         [](const auto& info) { return std::string(info.param.name); });

// A scenario names what the last step created instead of predicting GUIDs;
// more names than new elements, or a label in use, fail the step.
TEST_F(RunnerTest, NameLabelsWhatTheLastStepCreated) {
    const RunResult r = Run("menu 100 7\nmenu 100 3\nname bar9\nmove bar9 1 0\n"
                            "expect element bar9 pos 2 2\nmenu 100 3\nname bar10 extra\n"
                            "menu 100 3\nname r1\nselect bar9\nname late\n");
    EXPECT_EQ(r.exit, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("named {"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("FAILED (line 5)"), std::string::npos) << r.out;
    for (const char* failure :
         {"FAILED (line 7): the last step created 1 element(s); 2 names given",
          "FAILED (line 9): the label \"r1\" names another element",
          "FAILED (line 11): the last step created 0 element(s); 1 names given"})
        EXPECT_NE(r.out.find(failure), std::string::npos) << failure << "\n" << r.out;
    EXPECT_NE(r.out.find("11 steps, 3 failed"), std::string::npos) << r.out;
    // The name given by the name step is kept as the element's label in the written model.
    EXPECT_NE(ReadAll(dir / "out" / "model.json").find("\"label\": \"bar9\""), std::string::npos);
}

// A project written on one line with a syntax error is quoted a few dozen
// characters from the place, not the whole rest of the line.
TEST_F(RunnerTest, ASyntaxErrorQuotesAFewCharactersOfItsPlace) {
    // The project sits on one line, with oops after the first element. That element's text ends at
    // column 49: 14 characters of opening and 35 of element. After the space, the error is at
    // column 51. 4999 more elements make the line long, the expected quote stops after 40
    // characters with ..., and the whole message must stay under 300 bytes.
    std::string project = R"({"elements": [{"label": "r0", "part": "rf_rebar"} oops)";
    for (int i = 1; i < 5000; ++i)
        project += R"(, {"label": "r)" + std::to_string(i) + R"(", "part": "rf_rebar"})";
    project += "]}";
    const RunResult r = Run("menu 100 7\n", project);
    EXPECT_EQ(r.exit, 2);
    EXPECT_NE(r.err.find("project.json: project: syntax error at line 1, column 51 near: oops, "
                         "{\"label\": \"r1\", \"part\": \"rf_rebar\"...\n"),
              std::string::npos)
        << r.err.substr(0, 300);
    EXPECT_LT(r.err.size(), 300u);
}

// The example's exported list lands in the output folder, not in the folder
// the runner was started from: a run writes nothing outside its output.
TEST_F(RunnerTest, RelativeFilePathsAreTakenFromTheOutputFolder) {
    fs::create_directories(dir / "cwd");
    // Started from an empty cwd with a relative --out of ../out, which means dir/out. Afterwards
    // cwd must still be empty and the example's cutting list must be in dir/out.
    const std::string cmd = "cd '" + (dir / "cwd").string() +
                            "' && REBARION_UPDATE_HOST=127.0.0.1:1 '" + HOSTSIM_RUN +
                            "' --plugin '" + HOSTSIM_ADDON_PLUGIN +
                            "' --project '" HOSTSIM_EXAMPLES_DIR "/project.json' --scenario '" +
                            HOSTSIM_EXAMPLES_DIR "/scenario.txt' --out ../out > ../stdout 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(dir / "stdout");
    EXPECT_TRUE(fs::is_empty(dir / "cwd"));
    EXPECT_TRUE(fs::is_regular_file(dir / "out" / "cutting-list.txt"));
}

// A run starts by taking the earlier run's outputs out of its folder, so a
// run that stops early leaves none of them beside its own journal; what the
// user keeps there stays.
TEST_F(RunnerTest, AnEarlierRunsOutputsAreRemovedBeforeARun) {
    // A first good run fills dir/out with the model, the plan picture and the reports.
    ASSERT_EQ(Run("expect elements 1\n").exit, 0);
    for (const char* name : {"model.json", "plan.svg", "reports.txt"})
        ASSERT_TRUE(fs::is_regular_file(dir / "out" / name)) << name;
    // Two pictures and a note are then added beside those outputs.
    fs::create_directories(dir / "out" / "pictures");
    WriteAll(dir / "out" / "pictures" / "001-Old.jpg", "x");
    WriteAll(dir / "out" / "pictures" / "mine.jpg", "x");
    WriteAll(dir / "out" / "notes.txt", "mine");
    // A project with an unknown part is refused with exit 2. Even so, the earlier outputs and
    // 001-Old.jpg must be gone, while mine.jpg and notes.txt stay as they were.
    const RunResult r = Run("expect elements 1\n", R"({"elements": [{"part": "no_such_part"}]})");
    EXPECT_EQ(r.exit, 2) << r.out << r.err;
    for (const char* name : {"model.json", "plan.svg", "reports.txt", "pictures/001-Old.jpg"})
        EXPECT_FALSE(fs::exists(dir / "out" / name)) << name;
    EXPECT_EQ(ReadAll(dir / "out" / "notes.txt"), "mine");
    EXPECT_TRUE(fs::exists(dir / "out" / "pictures" / "mine.jpg"));
}

// The library's parameter scripts compute from the object's own values: a
// mesh's sheets and bar lengths from its outline (6 x 5 m: three 2.15 x 5 m
// sheets, 33 bars of 6 m and 40 of 5 m at 0.15 m), one piece for a single bar.
TEST_F(RunnerTest, ParameterScriptsComputeFromTheObjectsOwnValues) {
    // After menu 100 7, each of m1, b1 and m2 is selected and menu 100 8 is run on it before the
    // three expectations. In m1's result, 398 is 33 × 6 + 40 × 5, the bar counts and lengths named
    // above, and 132.666... is 398 / 3. b1 has bOnlyOneBar set; m2 has no et_coords of its own.
    const RunResult r =
        Run("menu 100 7\nselect m1\nmenu 100 8\nselect b1\nmenu 100 8\nselect m2\nmenu 100 8\n"
            "expect param m1 ironListingData [[3,6,132.66666666666666,398,88.33750134849531]]\n"
            "expect param b1 ironListingData [[1,12,3,3,2.663442251713427]]\n"
            "expect param m2 ironListingData [[1,6,5,148.1,32.87131645656321]]\n",
            R"({"elements": [
              {"label": "m1", "part": "rf_mesh", "params": {"et_coords":
                  [[0, 0, 0], [0, 6, 0], [0, 6, 5], [0, 0, 5], [-1, 0, 0]]}},
              {"label": "b1", "part": "rf_rebar", "params": {"bOnlyOneBar": 1}},
              {"label": "m2", "part": "rf_mesh"}]})");
    EXPECT_EQ(r.exit, 0) << r.out << r.err;
}

// plan.svg draws arcs as arcs, openings, beams and columns; one group per
// story with the current one last (on top) and the others faint; labels (an
// object's ID text) and a scale bar.
TEST_F(RunnerTest, PlanPictureShowsArcsOpeningsStoriesLabelsAndScale) {
    // Two stories and six elements: a curved wall with one opening, a slab with one arc edge, a
    // beam, a column, a slab on story 1, and a rebar with info M-7.
    const RunResult r = Run("expect elements 6\n", R"({
        "stories": [{"index": 0, "name": "G", "level": 0}, {"index": 1, "name": "1", "level": 3}],
        "elements": [
          {"label": "cw", "type": "wall", "begin": [0, 0], "end": [6, 0], "arcAngle": 1.2,
           "openings": [{"begin": 2, "width": 1.2, "sill": 0.9, "height": 1.4}]},
          {"label": "s1", "type": "slab", "polygon": [[[0, 0], [6, 0, 1.2], [6, 5], [0, 5]]]},
          {"label": "b1", "type": "beam", "begin": [1, 4], "end": [5, 4], "width": 0.3},
          {"label": "c1", "type": "column", "pos": [3, 2.5], "width": 0.4, "depth": 0.4},
          {"label": "s2", "type": "slab", "story": 1, "polygon": [[[1, 1], [8, 1], [8, 7]]]},
          {"label": "r1", "part": "rf_rebar", "info": "M-7",
           "params": {"et_coords": [[0, 0, 0], [0, 1, 0], [0, 1, 1], [-1, 0, 0]]}}]})");
    ASSERT_EQ(r.exit, 0) << r.out << r.err;
    const std::string svg = ReadAll(dir / "out" / "plan.svg");
    // at finds a text in the picture. The slab's arc edge runs from (6, 0) to (6, 5) with 1.2 as
    // its third number. A chord of 5 under an angle of 1.2 gives a radius of 5 / (2 sin 0.6) =
    // 4.4276, the A value expected.
    const auto at = [&svg](const std::string& what) { return svg.find(what); };
    // The arc edge of the slab, and the curved wall's faces, as arcs.
    EXPECT_NE(at("id=\"slab:s1\" d=\"M0.0000 0.0000 L6.0000 0.0000 A4.4276 4.4276 0 0 1 6.0000 "
                 "5.0000 L0.0000 5.0000 Z"),
              std::string::npos)
        << svg;
    EXPECT_NE(at("id=\"wall:cw\" d=\"M-0.1694 -0.2476 A5.6131 5.6131 0 0 1 6.1694 -0.2476"),
              std::string::npos)
        << svg;
    EXPECT_NE(at("<path class=\"opening\" id=\"opening:cw/1\""), std::string::npos) << svg;
    // The beam of width 0.3 on the line y = 4 spans 3.85 to 4.15. The 0.4 by 0.4 column at (3,
    // 2.5) starts at its corner (2.8, 2.3).
    EXPECT_NE(at("<path class=\"beam\" id=\"beam:b1\" d=\"M1.0000 3.8500 L5.0000 3.8500 L5.0000 "
                 "4.1500 L1.0000 4.1500 Z"),
              std::string::npos)
        << svg;
    EXPECT_NE(at("<path class=\"column\" id=\"column:c1\" d=\"M2.8000 2.3000"), std::string::npos);
    // The other story's group must come before the current one, so it is drawn beneath it, and
    // slab s2 of story 1 must lie inside that earlier group.
    const std::size_t other = at("<g class=\"story-other\" id=\"story:1\">");
    const std::size_t current = at("<g class=\"story-current\" id=\"story:0\">");
    ASSERT_NE(other, std::string::npos) << svg;
    ASSERT_NE(current, std::string::npos) << svg;
    EXPECT_LT(other, current);
    EXPECT_GT(at("id=\"slab:s2\""), other);
    EXPECT_LT(at("id=\"slab:s2\""), current);
    EXPECT_NE(at(".story-other{opacity:0.25}"), std::string::npos);
    // The rebar is labelled by its info, M-7, and the other elements by their labels.
    for (const char* label :
         {">cw</text>", ">s1</text>", ">b1</text>", ">c1</text>", ">M-7</text>"})
        EXPECT_NE(at(label), std::string::npos) << label;
    EXPECT_NE(at("<g class=\"scale\">"), std::string::npos);
    EXPECT_NE(at(">1 m</text>"), std::string::npos) << svg;
}

// The group an element belongs to is read from the project file and written
// into model.json; a group that is no GUID is refused.
TEST_F(RunnerTest, TheGroupOfAnElementIsKept) {
    // The GUID given as group must come back in model.json; the second run gives a group that is
    // not a GUID and must be refused with exit 2.
    const RunResult r = Run("expect elements 1\n", R"({"elements": [{"label": "r1",
        "part": "rf_rebar", "group": "{00000000-0000-0000-0000-0000000000A1}"}]})");
    EXPECT_EQ(r.exit, 0) << r.out << r.err;
    EXPECT_NE(ReadAll(dir / "out" / "model.json")
                  .find("\"group\": \"{00000000-0000-0000-0000-0000000000A1}\""),
              std::string::npos);
    const RunResult bad = Run("expect elements 1\n", R"({"elements": [{"label": "r1",
        "part": "rf_rebar", "group": "G1"}]})");
    EXPECT_EQ(bad.exit, 2);
    EXPECT_NE(bad.err.find("element \"r1\": field \"group\" is not a GUID: \"G1\""),
              std::string::npos)
        << bad.err;
}

// A project may name its own object library file: it is read in place of
// the one beside the plug-in, also when the plug-in adds that one, and
// model.json names it again.
TEST_F(RunnerTest, AProjectNamesItsOwnObjectLibrary) {
    std::string library = ReadAll(HOSTSIM_LIBRARY_FILE);
    // The library is copied with one array changed from [[12, 4, 3.0]] to [[16, 2, 5.5]], so a new
    // element that takes [[16,2,5.5]] shows that the copy was read.
    const std::string from = R"("array": [[12, 4, 3.0]])";
    const std::size_t at = library.find(from);
    ASSERT_NE(at, std::string::npos);
    library.replace(at, from.size(), R"("array": [[16, 2, 5.5]])");
    WriteAll(dir / "own.lcf", library);
    // The journal must also name the copy's path as the file it read from.
    const RunResult r =
        Run("menu 100 7\nmenu 100 3\nname bar2\nexpect param bar2 ironData [[16,2,5.5]]\n"
            "expect journal-containing \"(read from " +
                (dir / "own.lcf").string() + ")\"\n",
            R"({"objectLibrary": ")" + (dir / "own.lcf").string() + R"(", "elements": []})");
    EXPECT_EQ(r.exit, 0) << r.out << r.err;
    const std::string model = ReadAll(dir / "out" / "model.json");
    EXPECT_NE(model.find("\"objectLibrary\": \""), std::string::npos);
    EXPECT_NE(model.find("own.lcf\""), std::string::npos);
    // A project naming a library file that does not exist is refused with exit 2, and the message
    // names the objectLibrary key.
    const RunResult missing =
        Run("menu 100 7\n", R"({"objectLibrary": ")" + (dir / "none.lcf").string() + R"("})");
    EXPECT_EQ(missing.exit, 2);
    EXPECT_NE(missing.err.find("\"objectLibrary\": "), std::string::npos) << missing.err;
}

// The user switches the current story and the current window; the plan
// picture draws the current story on top, the element services see the
// current window's elements.
TEST_F(RunnerTest, StoryAndWindowStepsSwitchWhatTheUserSees) {
    // Scenario steps 1 to 7 pass: story 1 is Upper, window 2 makes database 2 current, and
    // floor-plan makes it 1 again. The quotes around Upper are escaped inside the quoted word.
    // Step 8 asks for a story the project lacks and step 9 for a database it lacks, so the run
    // reports 9 steps, 2 failed, exits 1, and leaves story 1 current in the plan picture.
    const RunResult r =
        Run("story 1\nexpect journal-containing \"current story: 1 \\\"Upper\\\"\"\n"
            "window 2\nexpect current-database 2\nwindow floor-plan\n"
            "expect current-database 1\nwindow 2\nstory 7\nwindow 9\n",
            R"({"stories": [{"index": 0, "name": "Ground", "level": 0},
                                            {"index": 1, "name": "Upper", "level": 3}],
                                "elements": [{"label": "r1", "part": "rf_rebar"},
                                  {"label": "s2", "type": "slab", "story": 1,
                                   "polygon": [[[0, 0], [1, 0], [1, 1]]]}],
                                "databases": [{"id": 2, "name": "D1", "ref": "D1"}]})");
    EXPECT_EQ(r.exit, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("FAILED (line 8): no story 7 in the project"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("FAILED (line 9): no detail database 9 in the project"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("9 steps, 2 failed"), std::string::npos) << r.out;
    EXPECT_NE(ReadAll(dir / "out" / "plan.svg").find("<g class=\"story-current\" id=\"story:1\">"),
              std::string::npos);
}

// The plug-in's answer to each host message and notification is journalled:
// the selection-change handler, the modeless window's messages, and (in the
// example) each dialog handler message.
TEST_F(RunnerTest, ThePluginsAnswersAreJournalled) {
    // The plug-in's answers to select r1 and to palette * 3 must show in the journal; the example
    // run must then journal a dialog handler's answer.
    const RunResult r = Run("select r1\npalette * 3\n"
                            "expect journal-containing \"selection-change handler answered "
                            "0x00000000\"\n"
                            "expect journal-containing \"modeless window 77 answered 0x\"\n");
    EXPECT_EQ(r.exit, 0) << r.out << r.err;
    const RunResult example =
        RunFiles(HOSTSIM_ADDON_PLUGIN, HOSTSIM_EXAMPLES_DIR "/project.json",
                 HOSTSIM_EXAMPLES_DIR "/scenario.txt", (dir / "example").string());
    EXPECT_EQ(example.exit, 0) << example.out;
    EXPECT_NE(
        ReadAll(dir / "example" / "journal.txt").find("handler answered 0 (message 1, item 0)"),
        std::string::npos);
}

// A wall may carry its own plan outline (mitred ends, more than four
// corners): it is the wall's memo polygon, drawn and written back; a user's
// edit of the wall makes the outline from its fields again.
TEST_F(RunnerTest, AWallCarriesItsOwnOutline) {
    // The outline has six corners and differs from the rectangle that the begin, end and thickness
    // would give.
    const char* project = R"({"elements": [{"label": "w1", "type": "wall", "begin": [0, 0],
        "end": [5, 0], "thickness": 0.3,
        "outline": [[[0, 0], [5, 0], [5.3, -0.3], [2, -0.3], [2, -0.4], [-0.3, -0.4]]]}]})";
    const RunResult r = Run("expect elements 1\n", project);
    ASSERT_EQ(r.exit, 0) << r.out << r.err;
    EXPECT_NE(ReadAll(dir / "out" / "plan.svg")
                  .find("id=\"wall:w1\" d=\"M0.0000 0.0000 L5.0000 0.0000 L5.3000 -0.3000 L2.0000 "
                        "-0.3000 L2.0000 -0.4000 L-0.3000 -0.4000 Z"),
              std::string::npos);
    EXPECT_NE(ReadAll(dir / "out" / "model.json").find("\"outline\""), std::string::npos);
    // The same project with a move step: the wall moves 1 along x, its outline is rebuilt from its
    // fields, and the plan shows a rectangle from x = 1 to 6 between y = -0.3 and 0.
    const RunResult moved = Run("move w1 1 0\n", project);
    ASSERT_EQ(moved.exit, 0) << moved.out << moved.err;
    EXPECT_NE(moved.out.find("w1: its own outline is made from its fields now"), std::string::npos);
    EXPECT_NE(ReadAll(dir / "out" / "plan.svg")
                  .find("id=\"wall:w1\" d=\"M1.0000 -0.3000 L6.0000 -0.3000 L6.0000 0.0000"),
              std::string::npos)
        << ReadAll(dir / "out" / "plan.svg");
}

// A point answered for an element: used while the plug-in highlights that
// element, skipped when it asks about another one, and, unused, it fails the
// run. The plug-in's Wall entry asks for each selected wall's side.
struct PointForCase {
    const char* name;
    const char* fault; // a step before the command, or ""
    int exit;
    // Texts the journal must hold.
    std::vector<const char*> says;
    // Texts the journal must not hold.
    std::vector<const char*> never;
};

// In the first case each wall's answer is picked and nothing is skipped. In the second, the first
// GetElementPolygon call fails, so wall2's answer goes unused and wall3 still gets its own. The
// unused answer makes the run exit 1.
const PointForCase PointForCases[] = {
    {"AnsweredForEachWall",
     "",
     0,
     {"point (10.000, -1.000, 0.000) picked", "point (3.000, 6.500, 0.000) picked"},
     {"skipped"}},
    // wall2's outline cannot be read: it is not asked about, and wall3 gets
    // its own answer, not the one meant for wall2.
    {"SkippedForAWallNotAskedAbout",
     "fault GetElementPolygon 1 0x81060001\n",
     1,
     {"point answer for wall2 skipped: it is not highlighted", "point (3.000, 6.500, 0.000) picked",
      "point for an element not asked about: 1 answer never used"},
     {"point (10.000, -1.000, 0.000) picked"}},
};

class PointForTest : public RunnerTest, public ::testing::WithParamInterface<PointForCase> {};

TEST_P(PointForTest, AnswersOnlyTheHighlightedElement) {
    const PointForCase& c = GetParam();
    // The scenario selects both walls and runs menu 32510 1. The case's fault line follows, then
    // the settings, the two point answers each tied to a wall, an alert answer and a palette
    // click.
    WriteAll(dir / "scenario.txt", std::string("select wall2 wall3\nmenu 32510 1\n") + c.fault +
                                       "settings rf_mesh iPosition=2 LayerPosY=0.03\n"
                                       "point 10 -1 0 for wall2\npoint 3 6.5 0 for wall3\n"
                                       "alert 1\npalette-click 13\n");
    const RunResult r = RunFiles(HOSTSIM_ADDON_PLUGIN, HOSTSIM_EXAMPLES_DIR "/project.json",
                                 (dir / "scenario.txt").string(), (dir / "out").string());
    EXPECT_EQ(r.exit, c.exit) << r.out << r.err;
    // The checks read the journal, not stdout.
    const std::string journal = ReadAll(dir / "out" / "journal.txt");
    for (const char* text : c.says)
        EXPECT_NE(journal.find(text), std::string::npos) << text << "\n" << journal;
    for (const char* text : c.never)
        EXPECT_EQ(journal.find(text), std::string::npos) << text << "\n" << journal;
}

INSTANTIATE_TEST_SUITE_P(Runner, PointForTest, ::testing::ValuesIn(PointForCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, APointForAnUnknownElementFailsTheStep) {
    // A point answer tied to a label no element has fails its own step, and the run exits 1.
    const RunResult r = Run("point 1 2 3 for ghost\n");
    EXPECT_EQ(r.exit, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("FAILED (line 1): unknown element \"ghost\""), std::string::npos) << r.out;
}
