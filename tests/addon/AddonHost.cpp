#include "AddonHost.h"

#include "host/HostCalls.h"

#include "KitsHost.h"

#include <cstdlib>

namespace {

hostsim::Host* gHost = nullptr; // lives until the program ends
hostsim::Journal gLoadJournal;

// Nothing listens on port 1: the update check never leaves this machine.
void PointTheUpdateCheckNowhere() {
    ::setenv("REBARION_UPDATE_HOST", "127.0.0.1:1", 1);
    ::unsetenv("REBARION_UPDATE_CA_BUNDLE");
    ::unsetenv("REBARION_UPDATE_TIMEOUT_MS");
}

// Copies the journal as it stands right after the load, so that entries added by later tests do
// not show in LoadJournal.
void Load() {
    ASSERT_EQ(gHost->LoadPlugin(PluginPath(24)), NoError);
    gLoadJournal = gHost->journal();
    BindInProcessAddOn();
}

} // namespace

const char* const UpdateCheckFailedText = "The update check failed: the update server could not "
                                          "be reached or gave no valid answer.";

std::string PluginPath(int version) {
    return std::string(REBARION_BIN_DIR) + "/Rebarion_AC" + std::to_string(version) + ".so";
}

void BindInProcessAddOn() {
    BindHostServices(&gHost->Table());
    SetHostToken(gHost->Token());
    KitsBindHost(&HostTable());
}

hostsim::Host& TheHost() {
    if (gHost == nullptr) {
        PointTheUpdateCheckNowhere();
        gHost = new hostsim::Host();
        Load();
    }
    return *gHost;
}

const hostsim::Journal& LoadJournal() {
    // Creating the host performs the first load, and that load fills the saved journal.
    TheHost();
    return gLoadJournal;
}

void LoadPluginAgain() {
    TheHost();
    Load();
}

void AddonTest::SetUp() {
    TheHost().ResetProject();
    BindInProcessAddOn();
}

void AddonTest::TearDown() {
    EXPECT_EQ(host().LiveHandles(), 0) << host().LeakReport();
    EXPECT_EQ(host().LiveMemos(), 0) << host().LeakReport();
    EXPECT_TRUE(journal().misuse.empty()) << ::testing::PrintToString(journal().misuse);
}

std::vector<std::string> AddonTest::ReportTexts() {
    std::vector<std::string> texts;
    for (const hostsim::ReportEntry& report : journal().reports)
        texts.push_back(report.text);
    return texts;
}

void AddonTest::LoadLibrary() {
    std::string error;
    ASSERT_TRUE(project().ReadLibraryFile(host().DefaultLibraryPath(), true, &error)) << error;
}

API_Guid AddonTest::AddRebar(const hostsim::ParamList& overrides, int16_t layer, int16_t story) {
    return project().AddObject("rf_rebar", {1.0, 2.0}, overrides, layer, story);
}
