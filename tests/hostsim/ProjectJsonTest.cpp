#include "hostsim/ProjectJson.h"
#include "FakePluginFixture.h"

#include <filesystem>

using hostsim::FindParam;

namespace {

const char* Project = R"({
  "layers": [{"index": 1, "name": "Rebars"}, {"index": 2, "name": "Off", "hidden": true}],
  "stories": [{"index": 0, "name": "Ground", "level": 0}, {"index": 1, "name": "First", "level": 3}],
  "libraries": ["Morvex_Reinforcement.lcf"],
  "elements": [
    {"label": "r1", "part": "rf_rebar", "layer": 1, "story": 0, "pos": [1, 2],
     "params": {"strIronID": "A1", "ironData": [[12, 4, 3.0]]}},
    {"label": "w1", "type": "wall", "layer": 2, "story": 1, "begin": [0, 0], "end": [4, 0]}
  ],
  "selection": ["r1"],
  "suspendGroups": true
})";

} // namespace

TEST_F(FakePluginTest, ProjectFileRoundTrips) {
    std::string error;
    ASSERT_TRUE(hostsim::ParseProjectJson(Project, host, host.PluginFolder(), &error)) << error;
    const hostsim::Project& p = host.project();
    ASSERT_EQ(p.elements.size(), 2u);
    EXPECT_EQ(p.libraryList, std::vector<std::string>{host.DefaultLibraryPath()});
    EXPECT_TRUE(p.FindLayer(2)->hidden);
    EXPECT_TRUE(p.suspendGroups);
    ASSERT_EQ(p.selection.size(), 1u);
    const hostsim::Element& r1 = p.elements[0];
    EXPECT_EQ(FindParam(r1.params, "strIronID")->TextUtf8(), "A1");
    EXPECT_EQ(FindParam(r1.params, "strIronQuality")->TextUtf8(), "B500B"); // default kept
    EXPECT_EQ(r1.object.pos.y, 2.0);
    EXPECT_EQ(p.elements[1].type, API_WallID);

    const std::string written = hostsim::WriteProjectJson(p);
    const std::vector<hostsim::Element> before = p.elements;
    ASSERT_TRUE(hostsim::ParseProjectJson(written, host, host.PluginFolder(), &error)) << error;
    ASSERT_EQ(host.project().elements.size(), 2u);
    EXPECT_TRUE(host.project().elements[0].guid == before[0].guid);
    EXPECT_TRUE(host.project().elements[0].params == before[0].params);
    EXPECT_EQ(hostsim::WriteProjectJson(host.project()), written);
}

TEST_F(FakePluginTest, ProjectFileErrorsAreReported) {
    const std::vector<std::string> bad = {
        "[]",
        R"({"elements": [{"label": "x", "part": "rf_nothing"}]})",
        R"({"elements": [{"label": "x", "type": "blob"}]})",
        R"({"elements": [{"label": "x", "part": "rf_rebar", "layer": 9}]})",
        R"({"elements": [{"label": "x", "part": "rf_rebar", "layer": 65537}]})",
        R"({"elements": [{"label": "x", "part": "rf_rebar", "story": 1e10}]})",
        R"({"elements": [{"label": "x", "part": "rf_rebar"}, {"label": "x", "part": "rf_rebar"}]})",
        R"({"selection": ["nobody"]})",
        R"({"libraries": ["missing.lcf"]})",
    };
    for (const auto& text : bad) {
        std::string error;
        EXPECT_FALSE(hostsim::ParseProjectJson(text, host, host.PluginFolder(), &error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

// The runner loads its project after the plug-in: misuse noted while the
// plug-in loaded must still fail the run.
TEST_F(FakePluginTest, LoadingAProjectKeepsTheMisuseNotedSoFar) {
    char wrong = 0;
    HostElementRecord rec{};
    EXPECT_NE(host.Table().GetElement(&wrong, &rec), NoError);
    ASSERT_EQ(host.journal().misuse.size(), 1u);
    std::string error;
    ASSERT_TRUE(host.LoadProject(std::string(HOSTSIM_EXAMPLES_DIR) + "/project.json", &error))
        << error;
    EXPECT_FALSE(host.project().elements.empty());
    EXPECT_EQ(host.journal().misuse.size(), 1u);
}
