// The scenario's steps for the user's part of dialogs: scripts of modal
// dialogs (`dialog <resId>` ... `end`), alert and file dialog answers, and
// what was left unplayed or unused.
#pragma once

#include "hostsim/DialogScript.h"
#include "hostsim/Scenario.h"

#include <string>
#include <vector>

namespace hostsim {

struct StepFailure {
    int line = 0;
    std::string text;
};

class DialogSteps {
  public:
    // Without a host the steps are only read and checked.
    explicit DialogSteps(Host* host) : host_(host) {}

    // True for the steps below and for every line inside a dialog script.
    bool Handles(const ScenarioStep& step) const;
    // Runs or records the step; answers "" or why it could not.
    std::string Run(const ScenarioStep& step);
    // What the plug-in's dialogs could not play since the last call; failures
    // without a line of their own get stepLine.
    std::vector<StepFailure> TakeFailures(int stepLine);
    // At the end of the scenario: a script left without `end`, and every
    // script or answer that no dialog used.
    std::vector<StepFailure> Finish();

  private:
    std::string Action(const ScenarioStep& step, DialogAction* action) const;
    std::string Expect(const std::vector<std::string>& w) const;

    Host* host_;
    bool inScript_ = false;
    DialogScript script_;
    std::size_t failuresSeen_ = 0;
};

} // namespace hostsim
