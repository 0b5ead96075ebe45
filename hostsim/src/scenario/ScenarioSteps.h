// The scenario's steps, by family. Each step reads its words first and, while
// the scenario is only being checked (no host), stops there; so one reading
// serves the check before the run and the run itself.
#pragma once

#include "ScenarioWords.h"
#include "hostsim/Host.h"

#include <cstddef>
#include <string>
#include <vector>

namespace hostsim {

struct StepForm;

class StepContext {
  public:
    explicit StepContext(Host* host) : host_(host) {}

    // Null while the scenario is only checked.
    Host* host() const { return host_; }
    bool Checking() const { return host_ == nullptr; }

    // "menu: expects <menuResId> <item>"
    std::string Expects() const;
    // "menu: <why>" ("" stays "")
    std::string Bad(const std::string& why) const;
    // An element by label, GUID, or label of an element deleted in this project.
    bool Resolve(const std::string& name, API_Guid* guid) const;

    const StepForm* form = nullptr;
    std::size_t reportsSeen = 0; // reports already expected
    // The elements the last step (other than `name`) created, in creation
    // order, that still exist after it.
    std::vector<API_Guid> lastCreated;

  private:
    Host* host_;
};

using StepRun = std::string (*)(StepContext&, const Words&);

// One step: its first word(s), the words it expects after them, and what it
// does. Answers "" when the step ran (and its expectation held), else why not.
struct StepForm {
    const char* name;
    const char* usage;
    StepRun run;
};

// The user's actions: select, menu, event, layer, undo, palette.
const std::vector<StepForm>& UserSteps();
// Queued answers and faults: cancel-process, point, dialog, alert, file, fault.
const std::vector<StepForm>& AnswerSteps();
// Expectations, "expect <what> ..." (names "expect report", ...).
const std::vector<StepForm>& ExpectSteps();
// The user's edits: change, move, rotate, flip, reshape, delete.
const std::vector<StepForm>& EditSteps();
// Expectations on links, user data and the current database.
const std::vector<StepForm>& ModelExpectSteps();
// The palette: palette-click, palette-pick, palette-resize, palette-close-box
// and their expectations.
const std::vector<StepForm>& PaletteSteps();

} // namespace hostsim
