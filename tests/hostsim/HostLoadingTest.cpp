/*
 * Loads the fake plug-in into a Host and checks the loading sequence, the answers the host keeps
 * from each entry point, and the menus and palette the plug-in registers, then clears the palette
 * on unload. Failure cases cover another application, a missing file and a second live Host. The
 * fixture tests drive menus, element events, selection and palette messages, and compare what the
 * plug-in reports. The last test builds a temporary folder holding the plug-in with zero, one or
 * two ".lcf" files beside it.
 */
#include "FakePluginFixture.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

using hostsim::Host;

namespace {

// rfind with position 0 is a prefix test. A missing entry gives log.size(), so any ordering check
// that involves it fails instead of passing by accident.
std::size_t IndexOf(const std::vector<std::string>& log, const std::string& prefix) {
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].rfind(prefix, 0) == 0)
            return i;
    return log.size();
}

} // namespace

TEST(HostLoading, RunsTheEntryPointsInOrderAndKeepsTheirAnswers) {
    Host host;
    ASSERT_EQ(host.LoadPlugin(HOSTSIM_FAKE_PLUGIN), NoError);
    EXPECT_EQ(host.EntryRecord().versionWord, 0x00180002u);
    EXPECT_EQ(host.EntryRecord().hostValue, 24000);
    EXPECT_EQ(host.EnvironmentAnswer(), 2);
    EXPECT_EQ(host.EnvironmentRecord().addOnName, std::u16string(u"Fake"));
    EXPECT_EQ(host.RegisterAnswer(), NoError);
    EXPECT_EQ(host.InitializeAnswer(), NoError);

    const auto& log = host.journal().log;
    const std::size_t exp = IndexOf(log, "GetExportedFuncAddrs"),
                      imp = IndexOf(log, "SetImportedFuncAddrs"),
                      env = IndexOf(log, "environment check"),
                      reg = IndexOf(log, "register interface"), ini = IndexOf(log, "initialise");
    // Each index is either a real position or log.size(). So this check, together with the chain
    // below it, proves that all five steps were logged and in this order.
    ASSERT_LT(ini, log.size());
    EXPECT_LT(exp, imp);
    EXPECT_LT(imp, env);
    EXPECT_LT(env, reg);
    EXPECT_LT(reg, ini);

    const hostsim::MenuRecord* menu = host.journal().FindMenu(100);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->prompts, (std::vector<std::string>{"Fake menu", "First", "Second"}));
    EXPECT_EQ(menu->flags, 1);
    EXPECT_EQ(host.journal().keepInMemory, std::vector<bool>{true});
    const hostsim::ModelessRecord* palette = host.journal().FindModeless(77);
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->registered);
    EXPECT_EQ(palette->flags, 0x97u);

    // After unload the palette record stays in the journal but is marked unregistered, and the
    // plug-in must have made no misuse.
    EXPECT_EQ(host.UnloadPlugin(), "");
    EXPECT_FALSE(host.journal().FindModeless(77)->registered);
    EXPECT_TRUE(host.journal().misuse.empty());
}

TEST(HostLoading, AnotherApplicationIsNotRegistered) {
    Host host;
    // With a different application set, the plug-in's environment answer is 0. Loading then fails
    // before any menu is registered.
    host.SetApplication(2, 24);
    EXPECT_NE(host.LoadPlugin(HOSTSIM_FAKE_PLUGIN), NoError);
    EXPECT_EQ(host.EnvironmentAnswer(), 0);
    EXPECT_FALSE(host.IsLoaded());
    EXPECT_EQ(host.journal().FindMenu(100), nullptr);
}

TEST(HostLoading, MissingFileFailsWithoutCrashing) {
    Host host;
    EXPECT_EQ(host.LoadPlugin("/nonexistent/Plugin.so"), APIERR_GENERAL);
    EXPECT_FALSE(host.IsLoaded());
}

TEST(HostLoading, OnlyOneHostAtATime) {
    Host host;
    // A second Host built while one is live throws std::logic_error, and the first one stays the
    // active host.
    EXPECT_THROW(Host second, std::logic_error);
    EXPECT_EQ(Host::Active(), &host);
}

TEST_F(FakePluginTest, DrivesMenusEventsSelectionAndPalette) {
    const API_Guid g = SelectedRebar();
    // An unknown menu ID returns APIERR_BADID and adds no report. That is why the list below has
    // one entry fewer than the calls.
    EXPECT_EQ(host.InvokeMenu(100, 2), NoError);
    EXPECT_EQ(host.InvokeMenu(999, 1), APIERR_BADID);
    EXPECT_EQ(host.SendElementEvent(4, g), NoError);
    EXPECT_EQ(host.Select({}), NoError);
    EXPECT_EQ(host.SendModelessMessage(77, 3, 0), NoError);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"A", "event 4 type 6", "selection changed",
                                                   "palette 77 3"}));
}

TEST_F(FakePluginTest, EventsReachDeletedElements) {
    const API_Guid g = SelectedRebar();
    // The element is deleted first, yet the event is still delivered and reports the element's
    // type.
    ASSERT_EQ(host.Table().DeleteElements(host.Token(), &g, 1), NoError);
    EXPECT_EQ(host.SendElementEvent(5, g), NoError);
    EXPECT_EQ(Reports(), std::vector<std::string>{"event 5 type 6"});
}

TEST_F(FakePluginTest, OwnLocationAndLibraryList) {
    // Calling the item twice still leaves one library-list entry, and it is the default library
    // path.
    host.InvokeMenu(100, 7);
    host.InvokeMenu(100, 7);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"library 0", "library 0"}));
    ASSERT_EQ(host.project().libraryList.size(), 1u);
    EXPECT_EQ(host.project().libraryList[0], host.DefaultLibraryPath());

    host.ResetProject();
    // Once the own location points at a folder that does not exist, the item reports
    // APIERR_GENERAL and adds nothing.
    host.SetOwnLocation("/nonexistent/folder/FakePlugin.so");
    host.InvokeMenu(100, 7);
    EXPECT_EQ(Reports(), std::vector<std::string>{"library " + std::to_string(APIERR_GENERAL)});
    EXPECT_TRUE(host.project().libraryList.empty());
}

// The library beside the plug-in is the one ".lcf" file in its folder,
// whatever its name; none or two are named rather than guessed at.
TEST(HostLoading, FindsTheLibraryFileBesideThePluginByItsKind) {
    namespace fs = std::filesystem;
    struct Case {
        std::vector<std::string> libraries;
        std::string error; // "" when the library is read
    };
    const Case cases[] = {
        {{"Other.lcf"}, ""},
        {{}, "no object library file (.lcf) in "},
        {{"A.lcf", "B.lcf"}, "more than one object library file in "},
    };
    // The process ID in the folder name keeps test processes that run at the same time from
    // sharing one folder.
    const fs::path dir = fs::temp_directory_path() / ("host-library-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.libraries.size());
        // The folder is cleared for each case so that library files from an earlier case cannot
        // remain.
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(HOSTSIM_FAKE_PLUGIN, dir / "FakePlugin.so");
        fs::copy_file(fs::path(HOSTSIM_FAKE_PLUGIN).replace_extension(".rsrc"),
                      dir / "FakePlugin.rsrc");
        for (const auto& name : c.libraries)
            fs::copy_file(HOSTSIM_LIBRARY_FILE, dir / name);
        // The Host lives inside the loop body, so it is destroyed before the next case builds one.
        // The one-Host rule needs this.
        Host host;
        ASSERT_EQ(host.LoadPlugin((dir / "FakePlugin.so").string()), NoError);
        std::string error;
        EXPECT_EQ(host.ReadDefaultLibrary(&error), c.error.empty()) << error;
        if (c.error.empty()) {
            EXPECT_EQ(host.DefaultLibraryPath(), (dir / c.libraries[0]).string());
            EXPECT_NE(host.project().FindPartByIndex(1), nullptr);
        } else {
            // The expected text must be the start of the error message, and the folder's path
            // follows it.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
            EXPECT_EQ(host.project().FindPartByIndex(1), nullptr);
        }
        if (c.libraries.size() > 1) {
            // The error for two files names both of them, for example "A.lcf, B.lcf".
            EXPECT_NE(error.find("A.lcf, B.lcf"), std::string::npos) << error;
        }
        host.UnloadPlugin();
    }
    fs::remove_all(dir);
}
