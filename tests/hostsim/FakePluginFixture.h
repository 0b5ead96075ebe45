// A host with the tests' fake plug-in loaded and a fresh project.
#pragma once

#include "hostsim/Host.h"

#include <gtest/gtest.h>

class FakePluginTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(host.LoadPlugin(HOSTSIM_FAKE_PLUGIN), NoError);
        host.ResetProject();
    }
    void TearDown() override {
        if (host.IsLoaded())
            host.UnloadPlugin();
    }
    // A rebar on layer 1, selected, with strIronID set.
    API_Guid SelectedRebar(const std::string& id = "A") {
        const API_Guid g = host.project().AddObject(
            "rf_rebar", {0, 0}, {hostsim::Param::Text("strIronID", id)}, 1, 0, "r1");
        host.project().Select({g});
        return g;
    }
    const std::vector<std::string> Reports() const { return host.journal().ReportTexts(); }

    hostsim::Host host;
};
