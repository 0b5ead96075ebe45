// Queued answers to the plug-in's questions, and injected faults.
#include "../Internals.h"
#include "ScenarioSteps.h"
#include "hostsim/Scenario.h"
#include "hostsim/ServiceNames.h"

#include <utility>

namespace hostsim {

namespace {

// Expects one word k ≥ 1 and queues a cancel for the k-th cancel check. While checking, a valid k
// passes through Bad("") as "".
std::string CancelProcess(StepContext& c, const Words& w) {
    if (w.size() != 2)
        return c.Expects();
    int32_t k = 0;
    if (const std::string why = ReadInt32(w[1], 1, INT32_MAX, &k); !why.empty() || c.Checking())
        return c.Bad(why);
    c.host()->script().CancelProcessAt(k);
    return "";
}

// Strips a trailing "for <label>" first, so "point 1 2 3 for door" queues a point for door. "point
// cancel" alone cancels. Next it reads numbers up to "via", which must be exactly three, then the
// via coordinates in triples. Example: "point 1 2 3 via 4 5 6" gives the point (1,2,3) and one
// cursor position (4,5,6).
std::string Point(StepContext& c, const Words& words) {
    Words w = words;
    std::string forLabel;
    if (w.size() >= 3 && w[w.size() - 2] == "for") {
        forLabel = w.back();
        w.resize(w.size() - 2);
    }
    if (w.size() == 2 && w[1] == "cancel" && forLabel.empty()) {
        if (!c.Checking())
            c.host()->script().CancelPoint();
        return "";
    }
    std::vector<double> v;
    std::size_t i = 1;
    for (; i < w.size() && w[i] != "via"; ++i) {
        double x = 0;
        if (const std::string why = ReadNumber(w[i], &x); !why.empty())
            return c.Bad(why);
        v.push_back(x);
    }
    if (v.size() != 3)
        return c.Expects();
    std::vector<double> xyz;
    for (++i; i < w.size(); ++i) {
        double x = 0;
        if (const std::string why = ReadNumber(w[i], &x); !why.empty())
            return c.Bad(why);
        xyz.push_back(x);
    }
    // With exactly three numbers before it, a fifth word can only be "via". So this rejects "via"
    // followed by nothing, as well as incomplete triples.
    if (xyz.size() % 3 != 0 || (w.size() > 4 && xyz.empty()))
        return c.Bad("each via point needs x y z");
    if (c.Checking())
        return "";
    std::vector<API_Coord3D> cursor;
    for (std::size_t k = 0; k < xyz.size(); k += 3)
        cursor.push_back({xyz[k], xyz[k + 1], xyz[k + 2]});
    if (forLabel.empty()) {
        c.host()->script().AnswerPoint({v[0], v[1], v[2]}, cursor);
        return "";
    }
    API_Guid element;
    // Resolve also accepts the labels of deleted elements, so the element must also still be in
    // the project.
    if (!c.Resolve(forLabel, &element) ||
        std::as_const(InternalsOf(*c.host()).project).Find(element) == nullptr)
        return "unknown element " + Quoted(forLabel);
    c.host()->script().AnswerPointFor({v[0], v[1], v[2]}, cursor, element, forLabel);
    return "";
}

// settings <part> [<name>=<value> ...] | settings cancel
std::string Settings(StepContext& c, const Words& w) {
    // Expects either "cancel" with nothing after it, or a part name followed by name=number
    // overrides.
    if (w.size() < 2)
        return c.Expects();
    SettingsAnswer answer;
    if (w[1] == "cancel") {
        if (w.size() != 2)
            return c.Expects();
        answer.cancel = true;
    } else {
        answer.part = w[1];
        for (std::size_t i = 2; i < w.size(); ++i) {
            const auto eq = w[i].find('=');
            // eq == 0 rejects an override with an empty name such as "=3". The name is the text
            // before the first '='.
            if (eq == std::string::npos || eq == 0)
                return c.Bad("a parameter override is <name>=<number>, not \"" + w[i] + "\"");
            double value = 0;
            if (const std::string why = ReadNumber(w[i].substr(eq + 1), &value); !why.empty())
                return c.Bad(why);
            answer.overrides.emplace_back(w[i].substr(0, eq), value);
        }
    }
    if (!c.Checking())
        c.host()->script().AnswerSettings(answer);
    return "";
}

// Validates in order: the service name, k ≥ 1, then the code. The first failing check gives the
// message, and a code of NoError is rejected because it would inject nothing.
std::string Fault(StepContext& c, const Words& w) {
    if (w.size() != 4)
        return c.Expects();
    int32_t k = 0;
    GSErrCode code = NoError;
    std::string why = CheckServiceName(w[1]);
    if (why.empty())
        why = ReadInt32(w[2], 1, INT32_MAX, &k);
    if (why.empty())
        why = ReadCode(w[3], &code);
    if (why.empty() && code == NoError)
        why = "a fault answering 0 (no error) is no fault";
    if (!why.empty() || c.Checking())
        return c.Bad(why);
    c.host()->faults().Inject(w[1], k, code);
    return "";
}

} // namespace

// Checks settings steps against parts already in the project: every override must name a Number
// parameter of the part's defaults. Parts the project does not hold yet are skipped. Steps with no
// overrides are skipped too.
std::vector<std::string> CheckScenarioWithProject(const std::vector<ScenarioStep>& steps,
                                                  const Host& host) {
    std::vector<std::string> errors;
    for (const auto& step : steps) {
        const Words& w = step.words;
        if (w.size() < 3 || w[0] != "settings")
            continue;
        // A part the plug-in loads later is checked when the dialog is answered.
        const LibPart* part = host.project().FindPart(w[1]);
        if (part == nullptr)
            continue;
        for (std::size_t i = 2; i < w.size(); ++i) {
            // A word without '=' is taken whole as the name, so it is reported here unless it
            // happens to name a number parameter.
            const std::string name = w[i].substr(0, w[i].find('='));
            const Param* p = FindParam(part->defaults, name);
            if (p != nullptr && p->kind == ParamKind::Number)
                continue;
            std::string known;
            for (const auto& d : part->defaults)
                if (d.kind == ParamKind::Number)
                    known += (known.empty() ? "" : ", ") + d.name;
            // Lists all of the part's Number parameters in the message, so the scenario author
            // sees the valid names.
            errors.push_back("line " + std::to_string(step.line) + ": settings: " + part->name +
                             " has no number parameter \"" + name +
                             "\" (its number parameters: " + known + ")");
        }
    }
    return errors;
}

// Function-local static: the table is built on first use and the same vector is returned
// afterwards.
const std::vector<StepForm>& AnswerSteps() {
    static const std::vector<StepForm> steps = {
        {"cancel-process", "<k> (the k-th cancel check, from 1)", &CancelProcess},
        {"point", "<x> <y> <z> [via <x> <y> <z> ...] [for <element>] | cancel", &Point},
        {"fault", "<service> <k> <code>", &Fault},
        {"settings", "<part> [<name>=<number> ...] | cancel", &Settings},
    };
    return steps;
}

} // namespace hostsim
