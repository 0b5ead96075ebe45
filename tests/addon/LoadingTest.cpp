#include "AddonHost.h"

#include "host/HostCalls.h"
#include "paletta/PaletteIdentity.h"
#include "paletta/VasalasPaletta.h"
#include "shell/EntryPoints.h"

#include <dlfcn.h>

#include "GS/UniString.h"

#include <algorithm>
#include <cstring>

namespace {

using GetExportedFn = GSErrCode (*)(AddOnEntryRecord*);

// One build under test: the version passed to PluginPath, and the versionWord and hostValue its
// entry record must carry.
struct EntryCase {
    int version;
    uint32_t versionWord;
    int32_t hostValue;
};

class EntryRecordTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryRecordTest, FillsTheWholeRecord) {
    // RTLD_NOW resolves every symbol at once, so a library with an unresolved import fails here
    // rather than at a later call; RTLD_LOCAL keeps its symbols out of the lookup of later loads.
    void* lib = dlopen(PluginPath(GetParam().version).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto getExported = reinterpret_cast<GetExportedFn>(dlsym(lib, "GetExportedFuncAddrs"));
    ASSERT_NE(getExported, nullptr);
    // Only its presence is checked; this test never calls the second export.
    ASSERT_NE(dlsym(lib, "SetImportedFuncAddrs"), nullptr);

    AddOnEntryRecord record;
    // Filling with 0xAB rather than zero means pad and reserved can only read as zero if the
    // plug-in writes them itself.
    std::memset(&record, 0xAB, sizeof(record));
    EXPECT_EQ(getExported(&record), NoError);
    EXPECT_EQ(record.versionWord, GetParam().versionWord);
    EXPECT_EQ(record.pad, 0u);
    EXPECT_NE(record.checkEnvironment, nullptr);
    EXPECT_NE(record.registerInterface, nullptr);
    EXPECT_NE(record.initialize, nullptr);
    EXPECT_NE(record.freeData, nullptr);
    EXPECT_EQ(record.hostValue, GetParam().hostValue);
    for (char c : record.reserved)
        EXPECT_EQ(c, 0);
    dlclose(lib);
}

// Each Values entry runs FillsTheWholeRecord once, against the 24 build and then the 23 build.
INSTANTIATE_TEST_SUITE_P(BothBuilds, EntryRecordTest,
                         ::testing::Values(EntryCase{24, 0x00180002u, 24000},
                                           EntryCase{23, 0x00170001u, 23000}));

// dlsym returns null for symbols the library does not export, so none of these three names, one of
// them a mangled C++ name, may be visible.
TEST(EntryRecordTest, OnlyTheTwoExportsAreVisible) {
    void* lib = dlopen(PluginPath(23).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    EXPECT_EQ(dlsym(lib, "CheckAddOnEnvironment"), nullptr);
    EXPECT_EQ(dlsym(lib, "KitsBindHost"), nullptr);
    EXPECT_EQ(dlsym(lib, "_Z14GetResStringii"), nullptr);
    dlclose(lib);
}

// The 23 build is never handed a table in this program, so its callbacks
// answer as they do before SetImportedFuncAddrs.
TEST(EntryRecordTest, CallbacksAnswerBeforeTheTableArrives) {
    void* lib = dlopen(PluginPath(23).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto getExported = reinterpret_cast<GetExportedFn>(dlsym(lib, "GetExportedFuncAddrs"));
    AddOnEntryRecord record{};
    ASSERT_EQ(getExported(&record), NoError);

    API_EnvirParams envir{};
    envir.applicationID = 1;
    // Application id 1 is accepted once the table is there (see CheckEnvironment below), yet here
    // the answer is 0 and the zeroed name stays empty.
    EXPECT_EQ(record.checkEnvironment(&envir), 0);
    EXPECT_EQ(envir.addOnName[0], u'\0');
    EXPECT_EQ(record.registerInterface(), APIERR_GENERAL);
    EXPECT_EQ(record.initialize(nullptr), APIERR_GENERAL);
    EXPECT_EQ(record.freeData(), APIERR_GENERAL);
    dlclose(lib);
}

// Converts the UTF-16 strings of the host records so that comparisons and failure messages use
// plain std::string.
std::string Utf8(const char16_t* text) {
    return GS::UniString(text).ToUtf8();
}

class LoadingTest : public AddonTest {};

TEST_F(LoadingTest, EnvironmentCheckNamesTheAddOn) {
    // 2 is the accepting answer of the environment check, the same value CheckEnvironment below
    // turns into NoError.
    EXPECT_EQ(host().EnvironmentAnswer(), 2);
    EXPECT_EQ(Utf8(host().EnvironmentRecord().addOnName), "[morvex] Reinforcement");
    EXPECT_EQ(Utf8(host().EnvironmentRecord().addOnDescription),
              "[morvex] Reinforcement for ArchiCAD v312");
    EXPECT_EQ(host().RegisterAnswer(), NoError);
    EXPECT_EQ(host().InitializeAnswer(), NoError);
    // Environment check, register interface and initialise each ask once.
    EXPECT_EQ(LoadJournal().keepInMemory, (std::vector<bool>{true, true, true}));
}

// One callback called once more after loading; callback also names the generated test.
struct KeepCase {
    const char* callback;
    GSErrCode (*call)(hostsim::Host& host); // answers NoError on success
};

class KeepInMemoryTest : public AddonTest, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(KeepInMemoryTest, TheCallbackKeepsThePlugInOnce) {
    EXPECT_EQ(GetParam().call(host()), NoError);
    // journal() holds only what followed the load, so one call leaves exactly one request to stay
    // in memory.
    EXPECT_EQ(journal().keepInMemory, (std::vector<bool>{true}));
}

// Maps the accepting answer 2 to NoError so all three cases share one success value; any other
// answer becomes APIERR_GENERAL.
GSErrCode CheckEnvironment(hostsim::Host& host) {
    API_EnvirParams envir{};
    envir.applicationID = 1;
    return host.EntryRecord().checkEnvironment(&envir) == 2 ? NoError : APIERR_GENERAL;
}
GSErrCode RegisterInterface(hostsim::Host& host) {
    return host.EntryRecord().registerInterface();
}
// Registers every handler and the palette window again.
GSErrCode Initialise(hostsim::Host& host) {
    (void)HostUnregisterModelessWindow(PaletteRefId); // registered or not
    return host.EntryRecord().initialize(host.Token());
}

INSTANTIATE_TEST_SUITE_P(Callbacks, KeepInMemoryTest,
                         ::testing::Values(KeepCase{"checkEnvironment", CheckEnvironment},
                                           KeepCase{"registerInterface", RegisterInterface},
                                           KeepCase{"initialize", Initialise}),
                         [](const auto& info) { return std::string(info.param.callback); });

TEST_F(LoadingTest, EnvironmentOfAnotherApplicationIsRefused) {
    API_EnvirParams envir{};
    // Id 2 is refused: the answer is 0, no name is written and nothing asks to stay in memory.
    envir.applicationID = 2;
    EXPECT_EQ(host().EntryRecord().checkEnvironment(&envir), 0);
    EXPECT_EQ(envir.addOnName[0], u'\0');
    EXPECT_TRUE(journal().keepInMemory.empty());
}

TEST_F(LoadingTest, MenusAreRegisteredWithTheirPrompts) {
    // Each menu is looked up by its prompt resource id; the first has four prompt strings and the
    // second one, compared in order as they stand.
    const hostsim::MenuRecord* first = LoadJournal().FindMenu(32510);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->promptResId, 32510);
    EXPECT_EQ(first->position, 0);
    EXPECT_EQ(first->flags, 1);
    EXPECT_EQ(first->prompts, (std::vector<std::string>{
                                  "MORVEX Solutions", "Reinforcement",
                                  "Load library / start toolbar^E3^ES^EE^EI^ED^EL^EW^ET^32600",
                                  "User's manual^E3^ES^EE^EI^ED^EL^EW^ET^32604"}));
    const hostsim::MenuRecord* second = LoadJournal().FindMenu(32515);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->promptResId, 32515);
    EXPECT_EQ(second->position, 12);
    EXPECT_EQ(second->flags, 0);
    EXPECT_EQ(second->prompts, (std::vector<std::string>{"Reinforcement"}));
}

TEST_F(LoadingTest, InitialiseInstallsHandlersAndThePaletteWindow) {
    const hostsim::Journal& j = LoadJournal();
    // Handlers are installed in menu order, 32510 before 32515.
    EXPECT_EQ(j.menuHandlers, (std::vector<int32_t>{32510, 32515}));
    EXPECT_TRUE(j.catchesElementEvents);
    EXPECT_TRUE(j.catchesSelectionChange);
    const hostsim::ModelessRecord* palette = j.FindModeless(PaletteRefId);
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->registered);
    EXPECT_EQ(palette->flags, 0x97u);
    EXPECT_EQ(palette->guid, PaletteGuid.ToAPIGuid());
}

// One step of initialise's registration chain made to fail, with the number of steps after it that
// must never be called.
struct ChainCase {
    const char* failingService;
    int laterSteps; // how many of the following registrations must not run
};

class InitialiseChainTest : public AddonTest, public ::testing::WithParamInterface<ChainCase> {};

// Calls the plug-in's initialise again with one registration failing.
TEST_P(InitialiseChainTest, StopsAtTheFirstFailure) {
    // The services initialise calls, in the order it calls them; the checks below rely on this
    // order.
    const std::vector<std::string> chain = {"InstallMenuHandler", "CatchElementEvents",
                                            "CatchSelectionChange", "RegisterModelessWindow"};
    // initialise must hand this code back unchanged rather than a code of its own.
    const GSErrCode code = static_cast<GSErrCode>(0x81060099u);
    const std::string failing = GetParam().failingService;
    host().faults().Inject(failing, failing == "InstallMenuHandler" ? 2 : 1, code);

    EXPECT_EQ(host().EntryRecord().initialize(host().Token()), code);

    // Every step up to and including the failing one was called at least once.
    const auto failingAt = std::find(chain.begin(), chain.end(), failing);
    for (auto it = chain.begin(); it <= failingAt; ++it)
        EXPECT_GT(host().faults().Calls(*it), 0) << *it;
    // Counting services with no call gives the steps cut off: failing at index i of four leaves 3
    // - i, e.g. CatchSelectionChange at index 2 leaves 1.
    const auto notRun = std::count_if(chain.begin(), chain.end(), [&](const std::string& service) {
        return host().faults().Calls(service) == 0;
    });
    EXPECT_EQ(notRun, GetParam().laterSteps);
    // Even a failing initialise asks once to stay in memory.
    EXPECT_EQ(journal().keepInMemory, (std::vector<bool>{true}));
}

INSTANTIATE_TEST_SUITE_P(EachStep, InitialiseChainTest,
                         ::testing::Values(ChainCase{"InstallMenuHandler", 3},
                                           ChainCase{"CatchElementEvents", 2},
                                           ChainCase{"CatchSelectionChange", 1},
                                           ChainCase{"RegisterModelessWindow", 0}));

TEST(PaletteRefIdTest, SumOfTheFourWordsDropsTheCarry) {
    // Worked sum: FFFFFFFF + 80000000 = 17FFFFFFF, plus 80000001 = 200000000, plus 2 = 200000002;
    // dropping everything above 32 bits leaves 2.
    const uint32_t words[4] = {0xFFFFFFFFu, 0x80000000u, 0x80000001u, 0x00000002u};
    API_Guid raw;
    // The memcpy below relies on the GUID being exactly these sixteen bytes.
    static_assert(sizeof(raw) == sizeof(words), "a GUID is four words");
    std::memcpy(&raw, words, sizeof(words));
    EXPECT_EQ(ComputePaletteRefId(GS::Guid(raw)), 2);
}

// The palette's GUID, word by word as this (little-endian) host stores it:
// C7E2A9F4 + 4E835B1D + D4F06C9A + 571AE3B8 = 2 4271 5563, the carry dropped.
TEST(PaletteRefIdTest, IsTheSumOfThePaletteGuid) {
    EXPECT_EQ(PaletteGuid, GS::Guid("{C7E2A9F4-5B1D-4E83-9A6C-F0D4B8E31A57}"));
    EXPECT_EQ(PaletteGuid.GetWord(0), 0xC7E2A9F4u);
    EXPECT_EQ(PaletteGuid.GetWord(1), 0x4E835B1Du);
    EXPECT_EQ(PaletteGuid.GetWord(2), 0xD4F06C9Au);
    EXPECT_EQ(PaletteGuid.GetWord(3), 0x571AE3B8u);
    EXPECT_EQ(PaletteRefId, 0x42715563);
}

// Free data waits three seconds of host time, then lets the palette go; the
// stand-in's clock advances instead of sleeping.
TEST_F(LoadingTest, FreeDataUnregistersThePaletteAndLeavesNothingBehind) {
    ASSERT_EQ(host().InvokeMenu(32510, 1), NoError); // creates the palette
    const int64_t before = host().ClockMs();
    // Marks where the unload's log lines start, so the searches below see only those.
    const std::size_t logged = journal().log.size();
    const std::string leaks = host().UnloadPlugin();
    EXPECT_EQ(leaks, "");
    EXPECT_EQ(host().FreeDataAnswer(), NoError);
    const hostsim::ModelessRecord* palette = journal().FindModeless(PaletteRefId);
    ASSERT_NE(palette, nullptr);
    EXPECT_FALSE(palette->registered);

    EXPECT_EQ(host().ClockMs() - before, 3000);
    const std::vector<std::string> unload(journal().log.begin() + static_cast<long>(logged),
                                          journal().log.end());
    const auto waited = std::find(unload.begin(), unload.end(), "waited 3000 ms");
    const auto unregistered = std::find_if(unload.begin(), unload.end(), [](const std::string& l) {
        return l.find("unregistered") != std::string::npos;
    });
    ASSERT_NE(waited, unload.end());
    ASSERT_NE(unregistered, unload.end());
    // Both iterators point into the same vector, so comparing them checks that the wait line comes
    // first.
    EXPECT_LT(waited, unregistered) << "the palette goes only after the wait";

    LoadPluginAgain();
}

// Runs the add-on's free data in this program against the loaded plug-in's
// window, then lets the plug-in register it again.
TEST_F(LoadingTest, FreeDataDestroysThePalette) {
    // Creates the palette in this program so FreeAddOnData has one to destroy.
    CreateVasalasPaletta();
    ASSERT_NE(GetVasalasPaletta(), nullptr);
    EXPECT_EQ(FreeAddOnData(), NoError);
    EXPECT_EQ(GetVasalasPaletta(), nullptr);
    const hostsim::ModelessRecord* palette = journal().FindModeless(PaletteRefId);
    ASSERT_NE(palette, nullptr);
    EXPECT_FALSE(palette->registered);

    // Initialising again registers the palette window once more for the tests that follow.
    EXPECT_EQ(host().EntryRecord().initialize(host().Token()), NoError);
}

// The host hands its 24 table to the 23 build too; that build takes only the
// part it knows.
TEST_F(LoadingTest, The23BuildLoadsIntoTheSameHost) {
    host().UnloadPlugin();
    ASSERT_EQ(host().LoadPlugin(PluginPath(23)), NoError);
    EXPECT_EQ(host().EntryRecord().versionWord, 0x00170001u);
    EXPECT_EQ(host().EntryRecord().hostValue, 23000);
    EXPECT_EQ(host().EnvironmentAnswer(), 2);
    EXPECT_EQ(Utf8(host().EnvironmentRecord().addOnDescription),
              "[morvex] Reinforcement for ArchiCAD v312");
    EXPECT_EQ(host().InitializeAnswer(), NoError);
    ASSERT_NE(journal().FindMenu(32510), nullptr);
    EXPECT_EQ(journal().FindMenu(32510)->prompts.size(), 4u);
    // With suspend groups off, the menu command turns the setting on and back off, hence two
    // toggles.
    project().suspendGroups = false;
    EXPECT_EQ(host().InvokeMenu(32515, 1), NoError);
    EXPECT_EQ(journal().suspendToggles, (std::vector<bool>{true, false}));
    EXPECT_EQ(host().UnloadPlugin(), "");

    LoadPluginAgain();
}

} // namespace
