/*
 * Tests LoadReinforcementLibrary and PrepareSelectedObjects against the project's library and
 * selection, with failures injected into host services through faults(). The checks cover: loading
 * the library once; the message and result for each missing library part; the minApiVersion and
 * maxApiVersion range; failed selection, element, memo and type reads; the process window's phase
 * by selection size; cancelling; and script runs recorded per checked rebar. Results are read back
 * from journal(): reports, process windows and script runs.
 */
#include "AddonHost.h"

#include "library/LibraryLoading.h"
#include "library/SelectionCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using hostsim::Param;

std::string MissingText(const std::string& part) {
    return "Can't find '" + part +
           "' object! The library is not loaded or the product library is outdated!";
}

class LibraryCheckTest : public AddonTest {
  protected:
    void SetUp() override {
        AddonTest::SetUp();
        LoadLibrary();
    }
    void HidePart(const std::string& name) {
        // After its ownUnID is overwritten this way, the tests expect the part to be reported
        // missing.
        for (hostsim::LibPart& part : project().libParts)
            if (part.name == name)
                part.ownUnID = "{00000000-0000-0000-0000-000000000000}-"
                               "{00000000-0000-0000-0000-000000000000}";
    }
    void RemoveParam(const API_Guid& guid, const std::string& name) {
        hostsim::Element* elem = project().Find(guid);
        auto& params = elem->params;
        // Erases every record with that name, both number and text, using the remove_if/erase
        // idiom.
        params.erase(std::remove_if(params.begin(), params.end(),
                                    [&](const Param& p) { return p.name == name; }),
                     params.end());
    }
};

TEST_F(LibraryCheckTest, LoadingTwiceAddsTheFileOnce) {
    project().libraryList.clear();
    EXPECT_EQ(LoadReinforcementLibrary(), NoError);
    // A second load must not add the library file again. The single entry is compared in
    // normalised form.
    EXPECT_EQ(LoadReinforcementLibrary(), NoError);
    ASSERT_EQ(project().libraryList.size(), 1u);
    EXPECT_EQ(project().libraryList[0], hostsim::NormalisePath(host().DefaultLibraryPath()));
}

TEST_F(LibraryCheckTest, AFailingLibraryListIsAnswered) {
    const GSErrCode code = static_cast<GSErrCode>(0x81060042u);
    host().faults().Inject("Environment:GLIB", 1, code);
    // The code injected into the library-list call is returned unchanged.
    EXPECT_EQ(LoadReinforcementLibrary(), code);
}

struct MissingPartCase {
    const char* part;
    GSErrCode answer;
};

class MissingPartTest : public LibraryCheckTest,
                        public ::testing::WithParamInterface<MissingPartCase> {};

// The selected rebar is outdated (200), so a version message would appear if the check got past
// the part search. The single expected report proves it did not.
TEST_P(MissingPartTest, IsReported) {
    // An outdated object: only examined when the part search gets through.
    project().Select(
        {AddRebar({Param::Number("minApiVersion", 200), Param::Number("maxApiVersion", 200)})});
    HidePart(GetParam().part);
    EXPECT_EQ(PrepareSelectedObjects(), GetParam().answer);
    EXPECT_EQ(journal().ReportTexts(), (std::vector<std::string>{MissingText(GetParam().part)}));
    EXPECT_TRUE(journal().processWindows.empty());
    EXPECT_TRUE(journal().scriptRuns.empty());
}

// Only a missing rf_single_rebar returns NoError. Every other missing part returns APIERR_GENERAL.
// Either way there is exactly one message, no window and no script run.
INSTANTIATE_TEST_SUITE_P(EachPart, MissingPartTest,
                         ::testing::Values(MissingPartCase{"rf_rebar", APIERR_GENERAL},
                                           MissingPartCase{"rf_single_rebar", NoError},
                                           MissingPartCase{"rf_stirrup", APIERR_GENERAL},
                                           MissingPartCase{"rf_concrete", APIERR_GENERAL},
                                           MissingPartCase{"rf_mesh", APIERR_GENERAL},
                                           MissingPartCase{"rf_column", APIERR_GENERAL},
                                           MissingPartCase{"rf_beam", APIERR_GENERAL},
                                           MissingPartCase{"rf_crowning", APIERR_GENERAL},
                                           MissingPartCase{"rf_area", APIERR_GENERAL}));

// Only a library without rf_single_rebar lets the command run unchecked: a
// search the host could not make is no missing part, and the selected
// objects are not passed over.
TEST_F(LibraryCheckTest, AFailedSingleRebarSearchStopsTheCheck) {
    project().Select(
        {AddRebar({Param::Number("minApiVersion", 200), Param::Number("maxApiVersion", 200)})});
    host().faults().Inject("SearchLibraryPart", 2, APIERR_GENERAL);
    EXPECT_EQ(PrepareSelectedObjects(), APIERR_GENERAL);
    EXPECT_EQ(journal().ReportTexts(), (std::vector<std::string>{MissingText("rf_single_rebar")}));
    EXPECT_TRUE(journal().scriptRuns.empty());
}

TEST_F(LibraryCheckTest, MissingListHasItsShortMessage) {
    HidePart("rf_list");
    EXPECT_EQ(PrepareSelectedObjects(), APIERR_GENERAL);
    EXPECT_EQ(journal().ReportTexts(), (std::vector<std::string>{"Can't find 'rf_list' object!"}));
}

TEST_F(LibraryCheckTest, AnUnloadedLibraryFailsAtTheFirstPart) {
    // With no library loaded, rf_rebar is the part reported, so it is the first part searched.
    project().libraryList.clear();
    EXPECT_EQ(PrepareSelectedObjects(), APIERR_GENERAL);
    EXPECT_EQ(journal().ReportTexts(), (std::vector<std::string>{MissingText("rf_rebar")}));
}

struct VersionCase {
    const char* label;
    bool withMin;
    double minVersion;
    bool withMax;
    double maxVersion;
    bool passes;
};

class VersionRangeTest : public LibraryCheckTest,
                         public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionRangeTest, DecidesWhetherTheCommandRuns) {
    const VersionCase& c = GetParam();
    const API_Guid rebar = AddRebar({Param::Number("minApiVersion", c.minVersion),
                                     Param::Number("maxApiVersion", c.maxVersion)});
    // Absent bounds are made by erasing the record, not by giving it a value.
    if (!c.withMin)
        RemoveParam(rebar, "minApiVersion");
    if (!c.withMax)
        RemoveParam(rebar, "maxApiVersion");
    project().Select({rebar});

    EXPECT_EQ(PrepareSelectedObjects(), c.passes ? NoError : APIERR_GENERAL);
    if (c.passes)
        EXPECT_TRUE(journal().reports.empty());
    else
        EXPECT_EQ(journal().ReportTexts(),
                  (std::vector<std::string>{
                      "Version number of the AddOn and the Library is not the same!"}));
    // Whether the range passes or not, the rebar's script runs once outside a command, and the
    // window is closed.
    ASSERT_EQ(journal().processWindows.size(), 1u);
    EXPECT_TRUE(journal().processWindows[0].closed);
    ASSERT_EQ(journal().scriptRuns.size(), 1u);
    EXPECT_EQ(journal().scriptRuns[0].guid, rebar);
    EXPECT_EQ(journal().scriptRuns[0].flags, 0x10000000);
    EXPECT_FALSE(journal().scriptRuns[0].inCommand);
}

const double NaN = std::numeric_limits<double>::quiet_NaN();

// The cases centre on 312. Fractions are dropped before comparing, so min 312.9 and max 312.1 both
// act as 312 and pass. A missing bound or a NaN fails. Huge values still compare by size:
// -1e300..1e300 passes, while a minimum of 1e300 fails.
INSTANTIATE_TEST_SUITE_P(Ranges, VersionRangeTest,
                         ::testing::Values(VersionCase{"exact", true, 312, true, 312, true},
                                           VersionCase{"wide", true, 100, true, 999, true},
                                           VersionCase{"fractions", true, 312.9, true, 312.1, true},
                                           VersionCase{"tooNew", true, 313, true, 400, false},
                                           VersionCase{"tooOld", true, 200, true, 311, false},
                                           VersionCase{"absent", false, 0, false, 0, false},
                                           VersionCase{"noMax", true, 300, false, 0, false},
                                           VersionCase{"hugeMin", true, 1e300, true, 400, false},
                                           VersionCase{"hugeRange", true, -1e300, true, 1e300,
                                                       true},
                                           VersionCase{"nanMin", true, NaN, true, 400, false},
                                           VersionCase{"nanMax", true, 300, true, NaN, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// Only rebars are checked. An rf_area object and a wall get no script run and no report.
TEST_F(LibraryCheckTest, OtherObjectsAndElementsAreLeftAlone) {
    const API_Guid area = project().AddObject("rf_area", {0, 0});
    const API_Guid wall = project().AddElement(API_WallID);
    project().Select({area, wall});
    EXPECT_EQ(PrepareSelectedObjects(), NoError);
    EXPECT_TRUE(journal().scriptRuns.empty());
    EXPECT_TRUE(journal().reports.empty());
}

TEST_F(LibraryCheckTest, NothingSelectedOpensNoProcessWindow) {
    EXPECT_EQ(PrepareSelectedObjects(), NoError);
    EXPECT_TRUE(journal().processWindows.empty());
}

TEST_F(LibraryCheckTest, AFailingSelectionFetchStopsWithAMessage) {
    const GSErrCode code = static_cast<GSErrCode>(0x81060044u);
    // The host's code comes back as the result, and the message is reported before any window
    // opens.
    project().Select({AddRebar()});
    host().faults().Inject("GetSelection", 1, code);
    EXPECT_EQ(PrepareSelectedObjects(), code);
    EXPECT_EQ(
        journal().ReportTexts(),
        (std::vector<std::string>{"The command could not run: the selection could not be read!"}));
    EXPECT_TRUE(journal().processWindows.empty());
}

// Each read of a selected object that fails stops the check with a message
// naming what could not be read: the object is not taken as checked.
struct FailedReadCase {
    const char* service;
    const char* message;
};

class FailedReadTest : public LibraryCheckTest,
                       public ::testing::WithParamInterface<FailedReadCase> {};

TEST_P(FailedReadTest, StopsTheCheck) {
    project().Select(
        {AddRebar({Param::Number("minApiVersion", 312), Param::Number("maxApiVersion", 312)})});
    host().faults().Inject(GetParam().service, 1, APIERR_GENERAL);
    EXPECT_EQ(PrepareSelectedObjects(), APIERR_GENERAL);
    EXPECT_EQ(journal().ReportTexts(), std::vector<std::string>{GetParam().message});
    // Even after a failed read, the window that was opened is closed.
    ASSERT_EQ(journal().processWindows.size(), 1u);
    EXPECT_TRUE(journal().processWindows[0].closed);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, FailedReadTest,
    ::testing::Values(FailedReadCase{"GetElement", "Error while reading the element!"},
                      FailedReadCase{"GetElementMemo",
                                     "Error while reading the parameters of the object!"}));

// A selection handle whose size the host cannot tell holds no entries to
// check: the check stops instead of passing an empty selection.
TEST_F(LibraryCheckTest, ASelectionOfUnknownSizeStopsTheCheck) {
    project().Select(
        {AddRebar({Param::Number("minApiVersion", 200), Param::Number("maxApiVersion", 200)})});
    // A failed size query for the selection is treated like a failed selection fetch: the same
    // message, and no window.
    host().faults().Inject("HandleSize", 1, APIERR_GENERAL);
    EXPECT_EQ(PrepareSelectedObjects(), APIERR_GENERAL);
    EXPECT_EQ(
        journal().ReportTexts(),
        (std::vector<std::string>{"The command could not run: the selection could not be read!"}));
    EXPECT_TRUE(journal().processWindows.empty());
}

// Without a process window the check runs all the same and sets, steps and
// closes no window.
TEST_F(LibraryCheckTest, WithoutAProcessWindowTheCheckRunsAlone) {
    project().Select(
        {AddRebar({Param::Number("minApiVersion", 312), Param::Number("maxApiVersion", 312)})});
    // With window creation failing, no set-phase, step, cancel-check or close call is made on the
    // window, yet every rebar is still checked.
    host().faults().Inject("Interface:IPWD", 1, APIERR_GENERAL);
    EXPECT_EQ(PrepareSelectedObjects(), NoError);
    EXPECT_TRUE(journal().reports.empty());
    EXPECT_TRUE(journal().processWindows.empty());
    EXPECT_EQ(journal().scriptRuns.size(), 1u);
    EXPECT_EQ(host().faults().Calls("Interface:SPRP") + host().faults().Calls("Interface:IPRV") +
                  host().faults().Calls("Interface:CANC") + host().faults().Calls("Interface:CPWD"),
              0);
}

struct PhaseCase {
    int objects;
    const char* phase;
    bool showPercent;
};

class PhaseTest : public LibraryCheckTest, public ::testing::WithParamInterface<PhaseCase> {};

// 200 objects get "Preprocessing" without a percentage. 201 objects get the longer text with a
// percentage. In both cases the phase's maximum is the object count, and there is one script run
// per object.
TEST_P(PhaseTest, NamesThePhaseBySelectionSize) {
    std::vector<API_Guid> rebars;
    for (int i = 0; i < GetParam().objects; ++i)
        rebars.push_back(
            AddRebar({Param::Number("minApiVersion", 312), Param::Number("maxApiVersion", 312)}));
    project().Select(rebars);
    EXPECT_EQ(PrepareSelectedObjects(), NoError);
    ASSERT_EQ(journal().processWindows.size(), 1u);
    const hostsim::ProcessWindowRecord& window = journal().processWindows[0];
    EXPECT_EQ(window.title, "Preprocessing");
    EXPECT_EQ(window.nPhase, 1);
    ASSERT_EQ(window.phases.size(), 1u);
    EXPECT_EQ(window.phases[0].name, GetParam().phase);
    EXPECT_EQ(window.phases[0].maxValue, GetParam().objects);
    EXPECT_EQ(window.phases[0].showPercent, GetParam().showPercent);
    EXPECT_TRUE(window.closed);
    EXPECT_EQ(journal().scriptRuns.size(), static_cast<std::size_t>(GetParam().objects));
}

INSTANTIATE_TEST_SUITE_P(Sizes, PhaseTest,
                         ::testing::Values(PhaseCase{200, "Preprocessing", false},
                                           PhaseCase{201, "This could take a few minutes...",
                                                     true}));

TEST_F(LibraryCheckTest, CancelStopsWithoutAMessage) {
    project().Select({AddRebar(), AddRebar()});
    // The cancel arrives at the second object, so only the first object's script has run. The
    // result is APIERR_GENERAL with no report.
    host().script().CancelProcessAt(2);
    EXPECT_EQ(PrepareSelectedObjects(), APIERR_GENERAL);
    EXPECT_TRUE(journal().reports.empty());
    ASSERT_EQ(journal().processWindows.size(), 1u);
    EXPECT_TRUE(journal().processWindows[0].closed);
    EXPECT_EQ(journal().scriptRuns.size(), 1u);
}

class UnknownTypeTest : public LibraryCheckTest, public ::testing::WithParamInterface<bool> {};

// The first entry's type cannot be told: whichever object it is, it cannot be
// checked, so the check stops there and says so.
TEST_P(UnknownTypeTest, StopsTheCheckWithAMessage) {
    const bool outdatedFirst = GetParam();
    const API_Guid current =
        AddRebar({Param::Number("minApiVersion", 312), Param::Number("maxApiVersion", 312)});
    const API_Guid outdated =
        AddRebar({Param::Number("minApiVersion", 200), Param::Number("maxApiVersion", 200)});
    project().Select(outdatedFirst ? std::vector<API_Guid>{outdated, current}
                                   : std::vector<API_Guid>{current, outdated});
    // The type lookup fails on its first call. Since no script runs in either order, the first
    // entry's type is asked for before any script runs.
    host().faults().Inject("Goodies:NTOE", 1, APIERR_BADID);

    EXPECT_EQ(PrepareSelectedObjects(), APIERR_GENERAL);
    EXPECT_EQ(journal().ReportTexts(),
              (std::vector<std::string>{"Error while reading the element!"}));
    EXPECT_TRUE(journal().scriptRuns.empty());
    ASSERT_EQ(journal().processWindows.size(), 1u);
    EXPECT_TRUE(journal().processWindows[0].closed);
}

INSTANTIATE_TEST_SUITE_P(Orders, UnknownTypeTest, ::testing::Bool());

// A version held as text is no number: the object counts as having none.
TEST_F(LibraryCheckTest, VersionsHeldAsTextAreNotTakenAsNumbers) {
    const API_Guid textMin =
        AddRebar({Param::Text("minApiVersion", "312"), Param::Number("maxApiVersion", 400)});
    const API_Guid textMax =
        AddRebar({Param::Number("minApiVersion", 300), Param::Text("maxApiVersion", "400")});
    for (const API_Guid& rebar : {textMin, textMax}) {
        journal().ClearEvents();
        project().Select({rebar});
        EXPECT_EQ(PrepareSelectedObjects(), APIERR_GENERAL);
        EXPECT_EQ(journal().ReportTexts(),
                  (std::vector<std::string>{
                      "Version number of the AddOn and the Library is not the same!"}));
    }
}

// Only the number records of a name count: a text record before them hides nothing.
TEST_F(LibraryCheckTest, ANumberVersionBesideATextOneIsRead) {
    const API_Guid rebar =
        AddRebar({Param::Number("minApiVersion", 300), Param::Number("maxApiVersion", 400)});
    auto& params = project().Find(rebar)->params;
    // A text record placed first does not hide the number record after it, so the range 300–400
    // passes.
    params.insert(params.begin(), Param::Text("maxApiVersion", "400"));
    project().Select({rebar});
    EXPECT_EQ(PrepareSelectedObjects(), NoError);
    EXPECT_TRUE(journal().reports.empty());
}

TEST_F(LibraryCheckTest, AFailingScriptIsReportedWithItsCode) {
    project().Select(
        {AddRebar({Param::Number("minApiVersion", 312), Param::Number("maxApiVersion", 312)})});
    const GSErrCode code = static_cast<GSErrCode>(0x81060123u);
    host().faults().Inject("Goodies:RPAS", 1, code);
    // A failing script returns its code, and the report shows that code as a decimal number after
    // "Error: ".
    EXPECT_EQ(PrepareSelectedObjects(), code);
    EXPECT_EQ(journal().ReportTexts(),
              (std::vector<std::string>{"Error: " + std::to_string(code)}));
    ASSERT_EQ(journal().processWindows.size(), 1u);
    EXPECT_TRUE(journal().processWindows[0].closed);
}

} // namespace
