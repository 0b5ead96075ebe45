/*
 * Reads a scenario (a line-based script of user actions and expectations) and plays it against a
 * Host, echoing each step and the journal lines it caused. ParseScenario turns the text into
 * ScenarioStep records, dropping blank and '#' lines and splitting words with SplitLine.
 * RunScenario offers each step first to DialogSteps and otherwise to Runner, which edits the
 * project through HostInternals or calls Host entry points, and checks expectations against the
 * journal. Runner keeps a cursor into the journal's reports, so report expectations consume
 * reports in order across the whole run. A failure is counted, and the remaining steps still run.
 */
#include "hostsim/Scenario.h"

#include "Internals.h"
#include "ParamJson.h"
#include "Text.h"
#include "hostsim/Host.h"
#include "scenario/DialogSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <picojson.h>
#include <sstream>

namespace hostsim {

namespace {

// Splits at spaces, tabs and carriage returns and appends to *words without clearing it. A word
// opening with a double quote runs to the next unescaped quote and may hold spaces; inside it \n,
// \t and \r become control characters and any other escaped character stands for itself, so \"
// adds a quote. A quote in the middle of an unquoted word is kept as text.
bool SplitLine(const std::string& line, std::vector<std::string>* words, std::string* error) {
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size())
            break;
        std::string w;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // The i + 1 bound keeps a backslash that ends the line as a plain character; the
                // loop then ends without a closing quote and the line fails.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    const char c = line[i + 1];
                    w.push_back(c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c);
                    i += 2;
                } else if (line[i] == '"') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    w.push_back(line[i++]);
                }
            }
            if (!closed) {
                *error = "unclosed quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                w.push_back(line[i++]);
        }
        // A quoted "" is kept as an empty word, while the gaps between words add nothing.
        words->push_back(w);
    }
    return true;
}

// True only if the whole string is a finite number: "1.5" gives 1.5, but "1.5m" stops early and
// "1e999" overflows to infinity, so both fail and *out is left unchanged.
bool ToNumber(const std::string& s, double* out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || *end != 0 || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

// Base 0 lets strtol read a prefix, so "0x10" is 16 and "010" is octal 8; the whole string must be
// consumed.
bool ToInt(const std::string& s, long* out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 0);
    if (end == s.c_str() || *end != 0)
        return false;
    *out = v;
    return true;
}

class Runner {
  public:
    Runner(Host& host, std::ostream& out) : host_(host), out_(out) {}

    // Answers "" when the step ran (and its expectation held), else why not.
    std::string Run(const std::vector<std::string>& w);

  private:
    bool Resolve(const std::string& name, API_Guid* guid) const;
    std::string Change(const std::vector<std::string>& w);
    std::string Expect(const std::vector<std::string>& w);
    std::string Delete(const std::string& name);

    Host& host_;
    std::ostream& out_;
    // Index of the next journal report not yet consumed by a report expectation; it only grows, so
    // each report is matched at most once.
    std::size_t reportsSeen_ = 0;
};

// Looks for a label among live elements first, then among deleted ones, so later steps can still
// name an element after a delete step; failing both, the name is read as a GUID string.
bool Runner::Resolve(const std::string& name, API_Guid* guid) const {
    HostInternals& in = host_.internals();
    if (Element* e = in.project.FindLabel(name)) {
        *guid = e->guid;
        return true;
    }
    for (const auto& d : in.deleted)
        if (!d.label.empty() && d.label == name) {
            *guid = d.guid;
            return true;
        }
    return GuidFromString(name, guid);
}

// The copy goes into the deleted list before erase invalidates the iterator, and the GUID also
// leaves the selection. A name that resolves only through the deleted list is not found among live
// elements, so deleting twice fails.
std::string Runner::Delete(const std::string& name) {
    HostInternals& in = host_.internals();
    API_Guid g;
    if (!Resolve(name, &g))
        return "unknown element " + name;
    auto& els = in.project.elements;
    auto it = std::find_if(els.begin(), els.end(), [&](const Element& e) { return e.guid == g; });
    if (it == els.end())
        return "unknown element " + name;
    in.deleted.push_back(*it);
    els.erase(it);
    auto& sel = in.project.selection;
    sel.erase(std::remove(sel.begin(), sel.end(), g), sel.end());
    in.journal.Log("user deleted " + name);
    return "";
}

// Edits one field in place and logs it; a value that does not read as a number lands in the final
// else, the same as an unknown field name.
std::string Runner::Change(const std::vector<std::string>& w) {
    if (w.size() < 4)
        return "change <element> param|layer|pos|angle|level <value...>";
    HostInternals& in = host_.internals();
    API_Guid g;
    Element* e = Resolve(w[1], &g) ? in.project.Find(g) : nullptr;
    if (e == nullptr)
        return "unknown element " + w[1];
    const std::string& what = w[2];
    double v = 0, v2 = 0;
    if (what == "param") {
        if (w.size() != 5)
            return "change <element> param <name> <value>";
        Param* old = FindParam(e->params, w[3]);
        if (old == nullptr)
            return "element " + w[1] + " has no parameter " + w[3];
        // A text parameter takes the word as it is, even when it looks like a
        // number; the others read it as a number or JSON rows.
        picojson::value json(w[4]);
        // Anything that fails to parse, or parses to neither a number nor an array, is put back as
        // the raw word and left for ParamFromValue to judge.
        if (old->kind != ParamKind::Text) {
            const std::string err = picojson::parse(json, w[4]);
            if (!err.empty() || !(json.is<double>() || json.is<picojson::array>()))
                json = picojson::value(w[4]);
        }
        Param p;
        std::string perr;
        if (!ParamFromValue(w[3], json, &p, &perr))
            return perr;
        // An empty list may replace either list kind: "[]" for a Texts parameter gives rows 0,
        // passes whichever list kind ParamFromValue chose, and keeps the old column count.
        const bool empty = (p.kind == ParamKind::Numbers || p.kind == ParamKind::Texts) &&
                           (old->kind == ParamKind::Numbers || old->kind == ParamKind::Texts) &&
                           p.rows == 0;
        if (p.kind != old->kind && !empty)
            return "parameter " + w[3] + " of " + w[1] + " does not hold that kind of value";
        p.kind = old->kind;
        p.type = old->type;
        if (empty)
            p.cols = old->cols;
        *old = p;
    } else if (what == "layer" && ToNumber(w[3], &v)) {
        // The range test runs before the int16 cast, so 40000 is rejected rather than wrapped;
        // fractions truncate, so 2.7 means layer 2.
        if (std::fabs(v) > 32767 || in.project.FindLayer(static_cast<int16_t>(v)) == nullptr)
            return "unknown layer " + w[3];
        e->layer = static_cast<int16_t>(v);
    } else if (what == "pos" && w.size() == 5 && ToNumber(w[3], &v) && ToNumber(w[4], &v2)) {
        e->object.pos = {v, v2};
    } else if (what == "angle" && ToNumber(w[3], &v)) {
        e->object.angle = v;
    } else if (what == "level" && ToNumber(w[3], &v)) {
        e->object.level = v;
    } else {
        return "cannot change " + what;
    }
    in.journal.Log("user changed " + w[1] + " " + what);
    return "";
}

// Each of report, report-any and report-containing consumes one report, while no-report only
// looks, so report steps must follow the order in which the reports were shown.
std::string Runner::Expect(const std::vector<std::string>& w) {
    HostInternals& in = host_.internals();
    const auto& reports = in.journal.reports;
    if (w.size() == 3 && w[1] == "report") {
        if (reportsSeen_ >= reports.size())
            return "expected report \"" + w[2] + "\", none shown";
        const std::string& got = reports[reportsSeen_++].text;
        if (got != w[2])
            return "expected report \"" + w[2] + "\", got \"" + got + "\"";
        return "";
    }
    if (w.size() == 2 && w[1] == "report-any") {
        if (reportsSeen_ >= reports.size())
            return "expected a report, none shown";
        ++reportsSeen_;
        return "";
    }
    if (w.size() == 3 && w[1] == "report-containing") {
        if (reportsSeen_ >= reports.size())
            return "expected a report containing \"" + w[2] + "\", none shown";
        const std::string& got = reports[reportsSeen_++].text;
        if (got.find(w[2]) == std::string::npos)
            return "expected a report containing \"" + w[2] + "\", got \"" + got + "\"";
        return "";
    }
    if (w.size() == 2 && w[1] == "no-report") {
        if (reportsSeen_ < reports.size())
            return "expected no report, got \"" + reports[reportsSeen_].text + "\"";
        return "";
    }
    if (w.size() == 5 && w[1] == "param") {
        API_Guid g;
        const Element* e = Resolve(w[2], &g) ? in.project.Find(g) : nullptr;
        if (e == nullptr)
            return "unknown element " + w[2];
        const Param* p = FindParam(e->params, w[3]);
        if (p == nullptr)
            return w[2] + " has no parameter " + w[3];
        double v = 0;
        // Numbers match within 1e-6: expecting 2 passes for 2.0000004 and fails for 2.00001.
        if (p->kind == ParamKind::Number) {
            if (!ToNumber(w[4], &v) || std::fabs(v - p->number) > 1e-6)
                return w[3] + " is " + FormatNumber(p->number, 6) + ", expected " + w[4];
        } else if (p->kind == ParamKind::Text) {
            if (p->TextUtf8() != w[4])
                return w[3] + " is \"" + p->TextUtf8() + "\", expected \"" + w[4] + "\"";
        } else {
            return "expect param compares single values only";
        }
        return "";
    }
    long n = 0;
    // Counts only the undo steps that were neither rolled back nor undone.
    if (w.size() == 3 && w[1] == "undo-steps" && ToInt(w[2], &n)) {
        long live = 0;
        for (const auto& s : in.journal.undoSteps)
            live += (!s.rolledBack && !s.undone) ? 1 : 0;
        return live == n ? "" : "undo steps: " + std::to_string(live) + ", expected " + w[2];
    }
    if (w.size() == 3 && w[1] == "elements" && ToInt(w[2], &n)) {
        const long count = static_cast<long>(in.project.elements.size());
        return count == n ? "" : "elements: " + std::to_string(count) + ", expected " + w[2];
    }
    if (w.size() == 3 && w[1] == "suspend-groups" && (w[2] == "on" || w[2] == "off")) {
        return in.project.suspendGroups == (w[2] == "on") ? "" : "suspend groups is not " + w[2];
    }
    // Passes when any opened path ends with the word, so "a.pdf" matches "docs/a.pdf".
    if (w.size() == 3 && w[1] == "shell-open") {
        for (const auto& s : in.journal.shellOpens)
            if (s.path.size() >= w[2].size() &&
                s.path.compare(s.path.size() - w[2].size(), w[2].size(), w[2]) == 0)
                return "";
        return "nothing ending in \"" + w[2] + "\" was opened";
    }
    if (w.size() == 2 && w[1] == "no-leaks") {
        const std::string r = host_.LeakReport();
        return r.empty() ? "" : "leaks:\n" + r;
    }
    if (w.size() == 2 && w[1] == "palette-shown") {
        for (const auto& m : in.journal.modelessWindows)
            if (m.registered && m.shown)
                return "";
        return "no registered modeless window is shown";
    }
    return "unknown expectation";
}

// Dispatches on the first word, which ParseScenario always provides. Words that fit no form, such
// as menu with a non-number, fall through to "unknown step" rather than a usage message.
std::string Runner::Run(const std::vector<std::string>& w) {
    HostInternals& in = host_.internals();
    const std::string& cmd = w[0];
    long a = 0, b = 0;
    if (cmd == "select") {
        std::vector<API_Guid> guids;
        // "select none" and a bare select both hand Host::Select an empty list.
        if (!(w.size() == 2 && w[1] == "none")) {
            for (std::size_t i = 1; i < w.size(); ++i) {
                API_Guid g;
                if (!Resolve(w[i], &g) || in.project.Find(g) == nullptr)
                    return "unknown element " + w[i];
                guids.push_back(g);
            }
        }
        host_.Select(guids);
        return "";
    }
    if (cmd == "menu" && w.size() == 3 && ToInt(w[1], &a) && ToInt(w[2], &b)) {
        if (in.menuHandlers.count(static_cast<int32_t>(a)) == 0)
            return "no handler installed for menu " + w[1];
        host_.InvokeMenu(static_cast<int32_t>(a), static_cast<int32_t>(b));
        return "";
    }
    if (cmd == "event" && w.size() == 3) {
        // The words map to the fixed codes 3, 4 and 5, and any other word must be a number. The
        // element is only resolved, so any well-formed GUID string is sent even if no element has
        // it.
        if (w[1] == "changed")
            a = 3;
        else if (w[1] == "edited")
            a = 4;
        else if (w[1] == "deleted")
            a = 5;
        else if (!ToInt(w[1], &a))
            return "event <code|changed|edited|deleted> <element>";
        API_Guid g;
        if (!Resolve(w[2], &g))
            return "unknown element " + w[2];
        host_.SendElementEvent(static_cast<int32_t>(a), g);
        return "";
    }
    if (cmd == "change")
        return Change(w);
    if (cmd == "delete" && w.size() == 2)
        return Delete(w[1]);
    if (cmd == "layer" && w.size() == 3 && ToInt(w[1], &a)) {
        Layer* l = a < 1 || a > 32767 ? nullptr : in.project.FindLayer(static_cast<int16_t>(a));
        if (l == nullptr)
            return "unknown layer " + w[1];
        if (w[2] == "locked" || w[2] == "unlocked")
            l->locked = w[2] == "locked";
        else if (w[2] == "hidden" || w[2] == "shown")
            l->hidden = w[2] == "hidden";
        else
            return "layer <index> locked|unlocked|hidden|shown";
        in.journal.Log("user set layer " + w[1] + " " + w[2]);
        return "";
    }
    if (cmd == "undo" && w.size() == 1) {
        return host_.Undo() == NoError ? "" : "nothing to undo";
    }
    // Only a positive count reaches the script's CancelProcessAt; 0 or less falls through to
    // "unknown step".
    if (cmd == "cancel-process" && w.size() == 2 && ToInt(w[1], &a) && a > 0) {
        in.script.CancelProcessAt(static_cast<int>(a));
        return "";
    }
    // Three coordinates, then optionally "via" and a flat list of cursor points in threes: "point
    // 1 2 0 via 0 0 0 1 1 0" answers (1,2,0) with two cursor points.
    if (cmd == "point") {
        if (w.size() == 2 && w[1] == "cancel") {
            in.script.CancelPoint();
            return "";
        }
        std::vector<double> v;
        std::vector<API_Coord3D> cursor;
        double x = 0;
        std::size_t i = 1;
        for (; i < w.size() && w[i] != "via"; ++i) {
            if (!ToNumber(w[i], &x))
                return "point <x> <y> <z> [via <x> <y> <z> ...] | point cancel";
            v.push_back(x);
        }
        if (v.size() != 3)
            return "point <x> <y> <z> [via <x> <y> <z> ...] | point cancel";
        std::vector<double> c;
        // Without "via", i already equals w.size(), so ++i skips the loop and the cursor list
        // stays empty.
        for (++i; i < w.size(); ++i) {
            if (!ToNumber(w[i], &x))
                return "bad cursor point";
            c.push_back(x);
        }
        if (c.size() % 3 != 0)
            return "cursor points need x y z each";
        for (std::size_t k = 0; k < c.size(); k += 3)
            cursor.push_back({c[k], c[k + 1], c[k + 2]});
        in.script.AnswerPoint({v[0], v[1], v[2]}, cursor);
        return "";
    }
    if (cmd == "palette" && w.size() >= 3 && ToInt(w[2], &b)) {
        long param = 0;
        if (w.size() == 4 && !ToInt(w[3], &param))
            return "palette <refId|*> <message> [param]";
        int32_t ref = 0;
        // "*" takes the first registered modeless window in journal order.
        if (w[1] == "*") {
            bool found = false;
            for (const auto& m : in.journal.modelessWindows)
                if (m.registered && !found) {
                    ref = m.refId;
                    found = true;
                }
            if (!found)
                return "no modeless window registered";
        } else if (ToInt(w[1], &a)) {
            ref = static_cast<int32_t>(a);
        } else {
            return "palette <refId|*> <message> [param]";
        }
        // Only APIERR_BADID fails the step; any other result passes.
        return host_.SendModelessMessage(ref, static_cast<int32_t>(b), param) == APIERR_BADID
                   ? "no modeless window " + w[1]
                   : "";
    }
    if (cmd == "fault" && w.size() == 4 && ToInt(w[2], &a) && ToInt(w[3], &b)) {
        in.faults.Inject(w[1], static_cast<int>(a), static_cast<GSErrCode>(b));
        return "";
    }
    if (cmd == "expect" && w.size() >= 2)
        return Expect(w);
    return "unknown step";
}

} // namespace

// Lines are numbered from 1 so failures can point at them; blank and '#' lines are skipped but
// still counted. The first unclosed quote stops parsing with its line number in *error (which may
// be null), and steps keeps the steps read before it.
bool ParseScenario(const std::string& text, std::vector<ScenarioStep>* steps, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    steps->clear();
    while (std::getline(in, line)) {
        ++n;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        ScenarioStep s;
        s.line = n;
        std::string err;
        if (!SplitLine(line, &s.words, &err)) {
            if (error)
                *error = "line " + std::to_string(n) + ": " + err;
            return false;
        }
        if (!s.words.empty())
            steps->push_back(std::move(s));
    }
    return true;
}

// For each step it echoes the words, quoting empty or space-holding ones, then prints only the
// journal log lines added during that step, found by noting the log size beforehand. Dialog
// failures come back with their own line numbers after each step, and Finish returns the ones
// still pending at the end.
ScenarioResult RunScenario(Host& host, const std::vector<ScenarioStep>& steps, std::ostream& out) {
    Runner runner(host, out);
    DialogSteps dialogSteps(host);
    ScenarioResult result;
    Journal& j = host.journal();
    for (const auto& s : steps) {
        ++result.steps;
        std::string shown;
        for (const auto& w : s.words)
            shown += (shown.empty() ? "" : " ") +
                     (w.find(' ') != std::string::npos || w.empty() ? "\"" + w + "\"" : w);
        out << "> " << shown << "\n";
        const std::size_t before = j.log.size();
        const std::string failure =
            dialogSteps.Handles(s) ? dialogSteps.Run(s) : runner.Run(s.words);
        for (std::size_t i = before; i < j.log.size(); ++i)
            out << "    " << j.log[i] << "\n";
        if (!failure.empty()) {
            ++result.failures;
            out << "FAILED (line " << s.line << "): " << failure << "\n";
        }
        for (const auto& f : dialogSteps.TakeFailures(s.line)) {
            ++result.failures;
            out << "FAILED (line " << f.line << "): " << f.text << "\n";
        }
    }
    for (const auto& f : dialogSteps.Finish()) {
        ++result.failures;
        out << "FAILED (line " << f.line << "): " << f.text << "\n";
    }
    return result;
}

} // namespace hostsim
