// The one stand-in host of this test program, with the 24 plug-in loaded,
// and the fixture that gives each test a fresh project.
#pragma once

#include "hostsim/Host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

std::string PluginPath(int version);

// Every menu command first runs the update check. This program points it at a
// closed loopback port, so unless a test names a server the check fails.
extern const char* const UpdateCheckFailedText;

// Loads the plug-in on first use. The add-on's own code linked into this
// program is bound to the same table and token, so its pieces can be called
// directly against the host.
hostsim::Host& TheHost();

// What the host recorded while it loaded the plug-in.
const hostsim::Journal& LoadJournal();

// Loads the plug-in again after a test unloaded it.
void LoadPluginAgain();

// Binds the in-process add-on code to the host's current table and token.
void BindInProcessAddOn();

class AddonTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    hostsim::Host& host() { return TheHost(); }
    hostsim::Project& project() { return TheHost().project(); }
    hostsim::Journal& journal() { return TheHost().journal(); }
    // The texts of the reports so far, in order.
    std::vector<std::string> ReportTexts();

    // Loads the object library into the host's list.
    void LoadLibrary();
    API_Guid AddRebar(const hostsim::ParamList& overrides = {}, int16_t layer = 1,
                      int16_t story = 0);
};
