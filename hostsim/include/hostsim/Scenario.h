// Readable scenarios: one step per line, replayed against a loaded plug-in
// (format in the README).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace hostsim {

class Host;

struct ScenarioStep {
    int line = 0;
    std::vector<std::string> words; // split at blanks; "quoted text" is one word
};

bool ParseScenario(const std::string& text, std::vector<ScenarioStep>* steps, std::string* error);
// Reads every step's words without a host: unknown steps, missing words, bad
// numbers, codes, JSON and fault services. One "line n: <step>: why" per fault.
std::vector<std::string> CheckScenario(const std::vector<ScenarioStep>& steps);

// Checks what depends on the project and its libraries (read into host, not
// loaded): each `settings` answer's parameters are number parameters of its
// part. One "line n: settings: why" per fault.
std::vector<std::string> CheckScenarioWithProject(const std::vector<ScenarioStep>& steps,
                                                  const Host& host);

struct ScenarioResult {
    int steps = 0;
    int failures = 0; // failed expectations and steps that could not run
};

// Replays the steps, printing what happened to out (flushed after each step);
// each step is marked in the journal ("== line 12: menu 32510 1").
ScenarioResult RunScenario(Host& host, const std::vector<ScenarioStep>& steps, std::ostream& out);

} // namespace hostsim
