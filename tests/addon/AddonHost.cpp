#include "AddonHost.h"

#include "host/HostServices.h"

#include "KitsHost.h"

namespace {

hostsim::Host* gHost = nullptr; // lives until the program ends
hostsim::Journal gLoadJournal;

void Load() {
    ASSERT_EQ(gHost->LoadPlugin(PluginPath(24)), NoError);
    gLoadJournal = gHost->journal();
    BindInProcessAddOn();
}

} // namespace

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
        gHost = new hostsim::Host();
        Load();
    }
    return *gHost;
}

const hostsim::Journal& LoadJournal() {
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

void AddonTest::LoadLibrary() {
    std::string error;
    ASSERT_TRUE(project().ReadLibraryFile(host().DefaultLibraryPath(), true, &error)) << error;
}

API_Guid AddonTest::AddRebar(const hostsim::ParamList& overrides, int16_t layer, int16_t story) {
    return project().AddObject("rf_rebar", {1.0, 2.0}, overrides, layer, story);
}
