/*
 * Turns scenario text into numbered word lists, checks them with no host, and runs them against a
 * host. Each step goes to the dialog steps when they handle it; otherwise it is matched by its
 * first word, or by "expect" plus the second word, against the step families and run through that
 * form. Checking and running share each step's word reading: a StepContext with a null host makes
 * steps stop after validating. While running, each step's new journal lines and failures go to the
 * output, and the elements it created are kept for a following `name` step.
 */
#include "hostsim/Scenario.h"

#include "../Internals.h"
#include "DialogSteps.h"
#include "ScenarioSteps.h"

#include <algorithm>
#include <utility>

namespace hostsim {

namespace {

// The step the words name ("expect report" for expectations), or null.
const StepForm* FindForm(const Words& w) {
    // Example: "expect report \"x\"" looks up "expect report" and "select a" looks up "select". A
    // lone "expect" stays "expect", which RunStep turns into the list of known expectations. w
    // needs at least one word; ParseScenario keeps only lines that have one.
    const std::string name = w[0] == "expect" && w.size() >= 2 ? "expect " + w[1] : w[0];
    // Families are searched in this order and the first form whose name matches wins, so a name
    // present in two families runs the earlier family's form.
    for (const auto* family : {&UserSteps(), &EditSteps(), &AnswerSteps(), &ExpectSteps(),
                               &ModelExpectSteps(), &PaletteSteps()})
        for (const auto& f : *family)
            if (name == f.name)
                return &f;
    return nullptr;
}

// Collects the "expect ..." form names without their prefix, comma-separated. Adding 7 skips the
// seven characters of "expect ", so "expect report" contributes "report". The prefix test drops
// the non-expect forms these families also hold.
std::string KnownExpectations() {
    std::string out;
    for (const auto* family : {&ExpectSteps(), &ModelExpectSteps(), &PaletteSteps()})
        for (const auto& f : *family)
            if (std::string(f.name).rfind("expect ", 0) == 0)
                out += (out.empty() ? "" : ", ") + std::string(f.name + 7);
    return out;
}

// "" when the step ran, else why not.
std::string RunStep(StepContext& c, const Words& w) {
    const StepForm* form = FindForm(w);
    if (form == nullptr) {
        if (w[0] == "expect")
            return w.size() < 2 ? "expect: expects one of " + KnownExpectations()
                                : "expect: unknown expectation " + Quoted(w[1]) + " (one of " +
                                      KnownExpectations() + ")";
        return "unknown step " + Quoted(w[0]);
    }
    // Set before the run so that Expects and Bad inside the step can name the form that is
    // running.
    c.form = form;
    return form->run(c, w);
}

} // namespace

// Example: a form named "menu" with usage "<menuResId> <item>" gives "menu: expects <menuResId>
// <item>". It reads form, so it only works inside a step started by RunStep.
std::string StepContext::Expects() const {
    return std::string(form->name) + ": expects " + form->usage;
}

// Keeping "" as "" lets a step return Bad(why) straight after a parse. An empty why then means
// success both when checking and when the parse passed.
std::string StepContext::Bad(const std::string& why) const {
    return why.empty() ? "" : std::string(form->name) + ": " + why;
}

// Tries a live element's label first, then the label of an element recorded as deleted, and only
// then GUID text. A label therefore wins over GUID parsing. It needs a host, so steps call it only
// when not checking.
bool StepContext::Resolve(const std::string& name, API_Guid* guid) const {
    HostInternals& in = InternalsOf(*host_);
    if (const Element* e = std::as_const(in.project).FindLabel(name)) {
        *guid = e->guid;
        return true;
    }
    for (const auto& d : in.events.deleted)
        if (!d.label.empty() && d.label == name) {
            *guid = d.guid;
            return true;
        }
    return GuidFromString(name, guid);
}

// n counts every line, blank and '#' comment lines included, so each step's line is its line in
// the text. On a split error it returns false, and steps keeps the steps read before that line.
// error may be null.
bool ParseScenario(const std::string& text, std::vector<ScenarioStep>* steps, std::string* error) {
    std::size_t start = 0;
    int n = 0;
    steps->clear();
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // If the last line has no newline, start becomes size + 1; the loop condition still ends
        // the loop. A trailing newline adds no empty line.
        start = end + 1;
        ++n;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        ScenarioStep s;
        s.line = n;
        std::string err;
        if (!SplitWords(line, &s.words, &err)) {
            if (error)
                *error = "line " + std::to_string(n) + ": " + err;
            return false;
        }
        if (!s.words.empty())
            steps->push_back(std::move(s));
    }
    return true;
}

// Runs every step with a host-less context, so steps only validate their words. It collects all
// errors rather than stopping at the first, then adds whatever the dialog steps report as
// unfinished at the end.
std::vector<std::string> CheckScenario(const std::vector<ScenarioStep>& steps) {
    std::vector<std::string> errors;
    StepContext checking(nullptr);
    DialogSteps dialogs(nullptr);
    for (const auto& s : steps) {
        const std::string why = dialogs.Handles(s) ? dialogs.Run(s) : RunStep(checking, s.words);
        if (!why.empty())
            errors.push_back("line " + std::to_string(s.line) + ": " + why);
    }
    for (const auto& f : dialogs.Finish())
        errors.push_back("line " + std::to_string(f.line) + ": " + f.text);
    return errors;
}

ScenarioResult RunScenario(Host& host, const std::vector<ScenarioStep>& steps, std::ostream& out) {
    StepContext context(&host);
    DialogSteps dialogs(&host);
    ScenarioResult result;
    Journal& j = host.journal();
    for (const auto& s : steps) {
        ++result.steps;
        const std::string shown = ShowWords(s.words);
        out << "> " << shown << std::endl;
        // The marker in the journal ties the following entries to this scenario line.
        j.Mark("== line " + std::to_string(s.line) + ": " + shown);
        // The sizes taken before the step limit the echo and the created-element scan to what this
        // step added.
        const std::size_t before = j.log.size();
        const std::size_t changesBefore = j.elementChanges.size();
        std::string failure;
        // A throwing step becomes an ordinary failure, so the remaining steps still run.
        try {
            failure = dialogs.Handles(s) ? dialogs.Run(s) : RunStep(context, s.words);
        } catch (const std::exception& e) {
            failure = "the step threw: " + std::string(e.what());
        }
        // A `name` step leaves lastCreated as it was so that it can label the previous step's
        // elements. Every other step replaces it, even a step that failed.
        if (s.words.empty() || s.words[0] != "name") {
            context.lastCreated.clear();
            for (std::size_t i = changesBefore; i < j.elementChanges.size(); ++i) {
                const ElementChange& c = j.elementChanges[i];
                // Keeps only created elements that still exist after the step, each GUID once, in
                // creation order.
                if (c.kind == ChangeKind::Created &&
                    std::as_const(host.project()).Find(c.guid) != nullptr &&
                    std::find(context.lastCreated.begin(), context.lastCreated.end(), c.guid) ==
                        context.lastCreated.end())
                    context.lastCreated.push_back(c.guid);
            }
        }
        for (std::size_t i = before; i < j.log.size(); ++i)
            out << "    " << j.log[i] << "\n";
        if (!failure.empty()) {
            ++result.failures;
            out << "FAILED (line " << s.line << "): " << failure << "\n";
            j.Mark("FAILED (line " + std::to_string(s.line) + "): " + failure);
        }
        // Dialog failures are collected after each step so that they print next to it. Failures
        // still pending at the end are reported by Finish below.
        for (const auto& f : dialogs.TakeFailures(s.line)) {
            ++result.failures;
            out << "FAILED (line " << f.line << "): " << f.text << "\n";
            j.Mark("FAILED (line " + std::to_string(f.line) + "): " + f.text);
        }
        out.flush();
    }
    for (const auto& f : dialogs.Finish()) {
        ++result.failures;
        out << "FAILED (line " << f.line << "): " << f.text << "\n";
        j.Mark("FAILED (line " + std::to_string(f.line) + "): " + f.text);
    }
    out.flush();
    return result;
}

} // namespace hostsim
