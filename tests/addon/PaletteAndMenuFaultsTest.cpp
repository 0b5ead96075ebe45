// Every host service the menu commands and a palette click use, failing in
// turn at each of its calls: no misuse, nothing leaked, and either the same
// outcome as without the fault or a message the user reads.
#include "AddonHost.h"
#include "PaletteCommandsDouble.h"

#include "host/HostCalls.h"
#include "paletta/PaletteControl.h"
#include "paletta/PaletteIdentity.h"
#include "paletta/VasalasPaletta.h"

#include "hostsim/PaletteWindow.h"
#include "hostsim/ServiceNames.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using hostsim::Param;

// What a run left that the user can see.
struct Outcome {
    bool libraryLoaded = false;
    bool suspendGroups = false;
    bool paletteShown = false;
    std::size_t shellOpens = 0;
    std::size_t scriptRuns = 0;
    std::vector<PaletteCommandCall> commands;

    bool operator==(const Outcome& o) const {
        return libraryLoaded == o.libraryLoaded && suspendGroups == o.suspendGroups &&
               paletteShown == o.paletteShown && shellOpens == o.shellOpens &&
               scriptRuns == o.scriptRuns && commands == o.commands;
    }
};

// The services whose failure the add-on can hear of and act on. A failed
// report cannot be told, memory the host will not take back cannot be given
// again; the dialog kit's item calls answer nothing the add-on sees, except
// making the palette and its items.
bool Swept(const std::string& name) {
    if (name == "WriteReport" || name == "DisposeHandle" || name == "DisposeMemo")
        return false;
    // A non-zero answer is the user's cancel.
    if (name == "Interface:CANC")
        return false;
    if (name.rfind("DialogKit", 0) == 0)
        return name == "DialogKit:PNEW" || name == "DialogKit:IADD";
    return true;
}

// Each service name the faults take: the code-taking ones by code.
std::vector<std::string> FaultNames() {
    std::vector<std::string> names;
    for (const hostsim::ServiceName& s : hostsim::ServiceNames()) {
        if (s.codes.empty())
            names.push_back(s.name);
        for (const char* code : s.codes)
            names.push_back(std::string(s.name) + ":" + code);
    }
    return names;
}

class FaultSweep : public AddonTest {
  protected:
    // prepare: fresh state before the run; run: the flow; outcome: what it left.
    void Sweep(const std::function<void()>& prepare, const std::function<void()>& run,
               const std::function<Outcome()>& outcome) {
        prepare();
        const std::vector<std::string> names = FaultNames();
        std::vector<int> before;
        for (const std::string& name : names)
            before.push_back(host().faults().Calls(name));
        run();
        const Outcome baseline = outcome();
        const std::vector<std::string> baselineReports = ReportTexts();
        ASSERT_TRUE(journal().misuse.empty());
        std::vector<std::pair<std::string, int>> cases;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (Swept(names[i]))
                for (int k = 1; k <= host().faults().Calls(names[i]) - before[i]; ++k)
                    cases.push_back({names[i], k});
        ASSERT_FALSE(cases.empty());

        for (const auto& [service, k] : cases) {
            SCOPED_TRACE(service + " call " + std::to_string(k));
            prepare();
            const int64_t handles = host().LiveHandles();
            const int64_t memos = host().LiveMemos();
            host().faults().Inject(service, k, APIERR_GENERAL);
            run();
            EXPECT_TRUE(host().faults().Unfired().empty());
            EXPECT_TRUE(journal().misuse.empty()) << ::testing::PrintToString(journal().misuse);
            EXPECT_EQ(host().LiveHandles(), handles) << host().LeakReport();
            EXPECT_EQ(host().LiveMemos(), memos) << host().LeakReport();
            if (outcome() == baseline)
                continue;
            std::vector<std::string> told;
            for (const std::string& text : ReportTexts())
                if (std::find(baselineReports.begin(), baselineReports.end(), text) ==
                    baselineReports.end())
                    told.push_back(text);
            EXPECT_FALSE(told.empty()) << "the outcome changed without a word";
        }
    }

    bool LibraryLoaded() {
        const auto& list = project().libraryList;
        return std::find(list.begin(), list.end(),
                         hostsim::NormalisePath(host().DefaultLibraryPath())) != list.end();
    }
};

// --- Menu commands of the loaded plug-in ---

struct MenuCase {
    const char* name;
    int32_t menu;
    int32_t item;
};

class MenuFaultTest : public FaultSweep, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuFaultTest, EachFailingServiceIsHarmlessOrTold) {
    const MenuCase c = GetParam();
    const auto prepare = [this] {
        // The plug-in's palette from an earlier run goes first.
        host().SendModelessMessage(PaletteRefId, 1, 0);
        TheHost().ResetProject();
        project().suspendGroups = false;
    };
    const auto run = [&] {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(host().InvokeMenu(c.menu, c.item), NoError);
        ::testing::internal::GetCapturedStderr();
    };
    const auto outcome = [this] {
        Outcome o;
        o.libraryLoaded = LibraryLoaded();
        o.suspendGroups = project().suspendGroups;
        const hostsim::PaletteWindow* w = hostsim::FindPalette(host(), PaletteRefId);
        o.paletteShown = w != nullptr && w->visible;
        o.shellOpens = journal().shellOpens.size();
        return o;
    };
    Sweep(prepare, run, outcome);
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuFaultTest,
                         ::testing::Values(MenuCase{"LoadAndStartToolbar", 32510, 1},
                                           MenuCase{"UsersManual", 32510, 2},
                                           MenuCase{"SecondMenu", 32515, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A palette click: prologue and dispatch (the command itself recorded) ---

class PaletteClickFaultTest : public FaultSweep, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        FaultSweep::SetUp();
        (void)HostUnregisterModelessWindow(PaletteRefId); // registered or not
        ASSERT_EQ(RegisterPaletteWindow(RecordingPaletteCommands()), NoError);
        ASSERT_EQ(HostCatchSelectionChange(SelectionChangeHandler), NoError);
    }
    void TearDown() override {
        DestroyVasalasPaletta();
        (void)HostUnregisterModelessWindow(PaletteRefId); // registered or not
        EXPECT_EQ(host().EntryRecord().initialize(host().Token()), NoError);
        AddonTest::TearDown();
    }
};

TEST_P(PaletteClickFaultTest, EachFailingServiceIsHarmlessOrTold) {
    const int entry = GetParam();
    const auto prepare = [this] {
        DestroyVasalasPaletta();
        TheHost().ResetProject();
        PaletteCommandCalls().clear();
        project().suspendGroups = false;
        const API_Guid rebar =
            AddRebar({Param::Number("minApiVersion", 312), Param::Number("maxApiVersion", 312)});
        ASSERT_EQ(host().SendModelessMessage(PaletteRefId, 6, 0), NoError);
        ASSERT_EQ(host().Select({rebar}), NoError);
        journal().ClearEvents();
    };
    const auto run = [&] {
        const int16_t control = static_cast<int16_t>(3 * entry + 1);
        ASSERT_EQ(entry < 3 ? hostsim::PickPaletteMenuItem(host(), PaletteRefId, control, 1)
                            : hostsim::ClickPaletteItem(host(), PaletteRefId, control),
                  "");
    };
    const auto outcome = [this] {
        Outcome o;
        o.libraryLoaded = LibraryLoaded();
        o.suspendGroups = project().suspendGroups;
        o.scriptRuns = journal().scriptRuns.size();
        o.commands = PaletteCommandCalls();
        return o;
    };
    Sweep(prepare, run, outcome);
}

// A push menu (suspend groups left on) and an icon button (switched back off).
INSTANTIATE_TEST_SUITE_P(Entries, PaletteClickFaultTest, ::testing::Values(0, 6, 7));

} // namespace
