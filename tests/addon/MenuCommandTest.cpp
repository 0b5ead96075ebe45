#include "AddonHost.h"

#include "paletta/PaletteIdentity.h"

#include <algorithm>

namespace {

class MenuCommandTest : public AddonTest {
  protected:
    bool LibraryLoaded() {
        const auto& list = project().libraryList;
        // Looks for the default library path, normalised before the comparison, in the project's
        // library list.
        return std::find(list.begin(), list.end(),
                         hostsim::NormalisePath(host().DefaultLibraryPath())) != list.end();
    }
    bool PaletteShown() {
        const hostsim::ModelessRecord* palette = journal().FindModeless(PaletteRefId);
        // Counts as shown only when the last show call used the flags 0x8000.
        return palette != nullptr && palette->shown && palette->lastShowFlags == 0x8000;
    }
};

TEST_F(MenuCommandTest, SuspendGroupsIsOnDuringTheCommandAndOffAgainAfterwards) {
    project().suspendGroups = false;
    // With the setting off, the command switches it on and then off, resets the dialog rectangles
    // once, loads the library and shows the palette.
    EXPECT_EQ(host().InvokeMenu(32510, 1), NoError);
    EXPECT_EQ(journal().suspendToggles, (std::vector<bool>{true, false}));
    EXPECT_FALSE(project().suspendGroups);
    EXPECT_EQ(journal().resetDialogRectangles, 1);
    EXPECT_TRUE(LibraryLoaded());
    EXPECT_TRUE(PaletteShown());
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{UpdateCheckFailedText});
}

// The update check runs to its end, with its alert, before anything else of
// the command: every menu item, whatever the suspend-groups setting.
struct MenuItemCase {
    int32_t menu;
    int32_t item;
};

class UpdateCheckFirstTest : public MenuCommandTest,
                             public ::testing::WithParamInterface<MenuItemCase> {};

TEST_P(UpdateCheckFirstTest, ItsAlertComesBeforeAnythingElse) {
    project().suspendGroups = false;
    EXPECT_EQ(host().InvokeMenu(GetParam().menu, GetParam().item), NoError);
    const std::vector<std::string>& log = journal().log;
    // The first four log lines are the menu call, the update alert, suspend groups switched on and
    // the dialog reset, in that order.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "menu " + std::to_string(GetParam().menu) + " item " +
                          std::to_string(GetParam().item));
    EXPECT_EQ(log[1], std::string("alert: \"") + UpdateCheckFailedText + "\"");
    EXPECT_EQ(log[2], "suspend groups on");
    EXPECT_EQ(log[3], "dialog rectangles reset");
}

INSTANTIATE_TEST_SUITE_P(Items, UpdateCheckFirstTest,
                         ::testing::Values(MenuItemCase{32510, 1}, MenuItemCase{32510, 2},
                                           MenuItemCase{32515, 1}, MenuItemCase{32510, 3}));

// Suspend groups cannot be switched back off: the user is told it is still on.
TEST_F(MenuCommandTest, SuspendGroupsLeftOnIsReported) {
    project().suspendGroups = false;
    // The switch-back fails, so the setting stays on and a second report says so.
    host().faults().Inject("ElementTool:SUSP", 2, APIERR_GENERAL);
    EXPECT_EQ(host().InvokeMenu(32510, 1), NoError);
    EXPECT_TRUE(project().suspendGroups);
    EXPECT_EQ(ReportTexts(),
              (std::vector<std::string>{
                  UpdateCheckFailedText,
                  "Suspend groups could not be switched off again, it is still on!"}));
    EXPECT_TRUE(PaletteShown());
}

TEST_F(MenuCommandTest, SuspendGroupsAlreadyOnStaysOn) {
    project().suspendGroups = true;
    EXPECT_EQ(host().InvokeMenu(32510, 1), NoError);
    // Already on means no toggle at all, and the setting stays on.
    EXPECT_TRUE(journal().suspendToggles.empty());
    EXPECT_TRUE(project().suspendGroups);
    EXPECT_TRUE(PaletteShown());
}

TEST_F(MenuCommandTest, SecondMenuLoadsTheLibraryOnceAndOpensThePalette) {
    EXPECT_EQ(host().InvokeMenu(32515, 1), NoError);
    // The second call must not add the library again; each call still reports the update alert,
    // hence two texts.
    EXPECT_EQ(host().InvokeMenu(32515, 1), NoError);
    EXPECT_EQ(std::count(project().libraryList.begin(), project().libraryList.end(),
                         hostsim::NormalisePath(host().DefaultLibraryPath())),
              1);
    EXPECT_TRUE(PaletteShown());
    EXPECT_EQ(ReportTexts(), std::vector<std::string>(2, UpdateCheckFailedText));
}

// Without an answer to the query the setting is not touched, whatever it is.
class SuspendQueryFailsTest : public MenuCommandTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SuspendQueryFailsTest, LeavesTheSettingAlone) {
    project().suspendGroups = GetParam();
    // The query fails, so the command cannot know the current setting.
    host().faults().Inject("Environment:ISSG", 1, APIERR_GENERAL);
    EXPECT_EQ(host().InvokeMenu(32510, 1), NoError);
    EXPECT_TRUE(journal().suspendToggles.empty());
    EXPECT_EQ(project().suspendGroups, GetParam());
    EXPECT_TRUE(LibraryLoaded());
    EXPECT_TRUE(PaletteShown());
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, SuspendQueryFailsTest, ::testing::Bool());

struct FailingLoadCase {
    int32_t menu;
    const char* failingService;
};

class FailingLoadTest : public MenuCommandTest,
                        public ::testing::WithParamInterface<FailingLoadCase> {};

TEST_P(FailingLoadTest, IsReportedAndThePaletteOpensAllTheSame) {
    // The library step fails, yet the palette still opens and the setting ends off again.
    host().faults().Inject(GetParam().failingService, 1, APIERR_GENERAL);
    EXPECT_EQ(host().InvokeMenu(GetParam().menu, 1), NoError);
    EXPECT_EQ(ReportTexts(),
              (std::vector<std::string>{UpdateCheckFailedText, "Library loading failed!"}));
    ASSERT_EQ(journal().reports.size(), 2u);
    EXPECT_TRUE(journal().reports[0].alert);
    EXPECT_TRUE(journal().reports[1].alert);
    EXPECT_TRUE(PaletteShown());
    EXPECT_FALSE(project().suspendGroups);
}

INSTANTIATE_TEST_SUITE_P(BothMenus, FailingLoadTest,
                         ::testing::Values(FailingLoadCase{32510, "Environment:ALIB"},
                                           FailingLoadCase{32515, "Environment:ALIB"},
                                           FailingLoadCase{32515, "Environment:GLIB"},
                                           FailingLoadCase{32510, "OwnLocation"}));

TEST_F(MenuCommandTest, UnknownItemsDoNothingButRestoreSuspendGroups) {
    project().suspendGroups = false;
    // Suspend groups are still switched around this item, but no library is loaded and nothing is
    // opened in the shell.
    EXPECT_EQ(host().InvokeMenu(32510, 3), NoError);
    EXPECT_EQ(journal().suspendToggles, (std::vector<bool>{true, false}));
    EXPECT_FALSE(LibraryLoaded());
    EXPECT_TRUE(journal().shellOpens.empty());
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{UpdateCheckFailedText});
}

} // namespace
