// Expectations: what the plug-in must have shown, changed or written.
#include "../Internals.h"
#include "../ParamJson.h"
#include "../Text.h"
#include "ScenarioSteps.h"

#include <cmath>
#include <utility>

namespace hostsim {

namespace {

// Consumes reports in the order they were shown. reportsSeen advances so each report satisfies at
// most one expectation. It returns null once every report has been seen.
const ReportEntry* NextReport(StepContext& c) {
    const auto& reports = c.host()->journal().reports;
    return c.reportsSeen < reports.size() ? &reports[c.reportsSeen++] : nullptr;
}

// Takes the next report and checks it with match; wanted says what the step
// expected.
template <class Match>
std::string CheckNextReport(StepContext& c, const std::string& wanted, Match match) {
    // While checking there is no journal, and no report is consumed.
    if (c.Checking())
        return "";
    const ReportEntry* r = NextReport(c);
    if (r == nullptr)
        return "expected " + wanted + ", none shown";
    if (!match(r->text))
        return "expected " + wanted + ", got " + Quoted(r->text);
    return "";
}

// The words are "expect report <text>", so w[2] is the text, which must equal the report exactly.
std::string Report(StepContext& c, const Words& w) {
    if (w.size() != 3)
        return c.Expects();
    return CheckNextReport(c, "report " + Quoted(w[2]),
                           [&](const std::string& text) { return text == w[2]; });
}

std::string ReportContaining(StepContext& c, const Words& w) {
    if (w.size() != 3)
        return c.Expects();
    return CheckNextReport(c, "a report containing " + Quoted(w[2]), [&](const std::string& text) {
        return text.find(w[2]) != std::string::npos;
    });
}

std::string ReportAny(StepContext& c, const Words& w) {
    if (w.size() != 2)
        return c.Expects();
    return CheckNextReport(c, "a report", [](const std::string&) { return true; });
}

// Only looks at the next unseen report without consuming it. Reports already matched by earlier
// expectations do not count.
std::string NoReport(StepContext& c, const Words& w) {
    if (w.size() != 2)
        return c.Expects();
    if (c.Checking())
        return "";
    const auto& reports = c.host()->journal().reports;
    if (c.reportsSeen < reports.size())
        return "expected no report, got " + Quoted(reports[c.reportsSeen].text);
    return "";
}

// Resolve accepts the labels of deleted elements, but Find then yields null, so those count as
// unknown here.
const Element* FindElement(StepContext& c, const std::string& name) {
    API_Guid g;
    return c.Resolve(name, &g) ? std::as_const(c.host()->project()).Find(g) : nullptr;
}

// Shows an array parameter as the JSON of its "array" member when ParamToJson gives one, else the
// whole value.
std::string Rows(const Param& p) {
    const picojson::value v = ParamToJson(p);
    return v.contains("array") ? v.get("array").serialize() : v.serialize();
}

// Equal when the row counts match, the column counts match (compared only when there are rows),
// and the values match. Texts must be identical; numbers may differ by up to 1e-6 each, so {1,
// 2.0000001} equals {1, 2}.
std::string CompareRows(const Param& got, const Param& want, const std::string& given) {
    const bool same =
        got.rows == want.rows && (got.rows == 0 || got.cols == want.cols) &&
        (got.kind == ParamKind::Texts
             ? got.texts == want.texts
             : got.numbers.size() == want.numbers.size() &&
                   std::equal(got.numbers.begin(), got.numbers.end(), want.numbers.begin(),
                              [](double a, double b) { return std::fabs(a - b) <= 1e-6; }));
    return same ? "" : got.name + " is " + Rows(got) + ", expected " + given;
}

std::string ParamValue(StepContext& c, const Words& w) {
    if (w.size() != 5)
        return c.Expects();
    picojson::value rows;
    // Only a word starting with '[' is parsed as JSON, and this happens while checking too. Number
    // and text values are read later, once the parameter's kind is known.
    const bool looksJson = !w[4].empty() && w[4][0] == '[';
    if (looksJson)
        if (const std::string why = ReadJson(w[4], &rows); !why.empty())
            return c.Bad(why);
    if (c.Checking())
        return "";
    const Element* e = FindElement(c, w[2]);
    if (e == nullptr)
        return ("unknown element " + Quoted(w[2]));
    const Param* p = FindParam(e->params, w[3]);
    if (p == nullptr)
        return (w[2] + " has no parameter " + w[3]);
    // Numbers compare within 1e-6, texts compare their UTF-8 form exactly, and every other kind
    // needs JSON rows.
    if (p->kind == ParamKind::Number) {
        double v = 0;
        if (const std::string why = ReadNumber(w[4], &v); !why.empty())
            return c.Bad(w[3] + " holds a number: " + why);
        if (std::fabs(v - p->number) > 1e-6)
            return w[3] + " is " + FormatNumber(p->number, 6) + ", expected " + w[4];
    } else if (p->kind == ParamKind::Text) {
        if (p->TextUtf8() != w[4])
            return w[3] + " is " + Quoted(p->TextUtf8()) + ", expected " + Quoted(w[4]);
    } else {
        Param want;
        std::string why;
        if (!looksJson || !ParamFromValue(w[3], rows, &want, &why))
            return c.Bad(w[3] + " holds an array: give its rows as JSON, e.g. [[1,2],[3,4]]" +
                         (why.empty() ? "" : " (" + why + ")"));
        // A wanted array with no rows may differ in kind from the parameter; its kind is then
        // taken from the parameter before comparing.
        const bool empty = want.rows == 0 && want.kind != ParamKind::Number;
        if (want.kind != p->kind && !empty)
            return w[3] + " is " + Rows(*p) + ", expected " + w[4];
        want.kind = p->kind;
        return CompareRows(*p, want, w[4]);
    }
    return "";
}

// Shared by "expect elements" and "expect undo-steps" and chosen by w[1]. Undo steps count only
// when neither rolled back nor undone. n runs from 0 to INT32_MAX.
std::string Count(StepContext& c, const Words& w) {
    if (w.size() != 3)
        return c.Expects();
    int64_t n = 0;
    if (const std::string why = ReadInt(w[2], 0, INT32_MAX, &n); !why.empty() || c.Checking())
        return c.Bad(why);
    HostInternals& in = InternalsOf(*c.host());
    int64_t count = 0;
    if (w[1] == "elements") {
        count = static_cast<int64_t>(in.project.elements.size());
    } else {
        for (const auto& s : in.journal.undoSteps)
            count += (!s.rolledBack && !s.undone) ? 1 : 0;
    }
    return count == n ? "" : w[1] + ": " + std::to_string(count) + ", expected " + w[2];
}

std::string SuspendGroups(StepContext& c, const Words& w) {
    if (w.size() != 3 || (w[2] != "on" && w[2] != "off"))
        return c.Expects();
    if (c.Checking())
        return "";
    return c.host()->project().suspendGroups == (w[2] == "on") ? ""
                                                               : "suspend groups is not " + w[2];
}

// Passes if any opened path ends with the given text. For example "/a/b/out.pdf" matches both
// "out.pdf" and "b/out.pdf".
std::string ShellOpened(StepContext& c, const Words& w) {
    if (w.size() != 3)
        return c.Expects();
    if (c.Checking())
        return "";
    for (const auto& s : c.host()->journal().shellOpens)
        if (s.path.size() >= w[2].size() &&
            s.path.compare(s.path.size() - w[2].size(), w[2].size(), w[2]) == 0)
            return "";
    return "nothing ending in " + Quoted(w[2]) + " was opened";
}

std::string NoLeaks(StepContext& c, const Words& w) {
    if (w.size() != 2)
        return c.Expects();
    if (c.Checking())
        return "";
    // An empty leak report means no leaks.
    const std::string r = c.host()->LeakReport();
    return r.empty() ? "" : "leaks:\n" + r;
}

std::string PaletteShown(StepContext& c, const Words& w) {
    if (w.size() != 2)
        return c.Expects();
    if (c.Checking())
        return "";
    // Needs at least one window that is both registered and shown.
    for (const auto& m : c.host()->journal().modelessWindows)
        if (m.registered && m.shown)
            return "";
    return "no registered modeless window is shown";
}

// The database that holds the element (1: the floor plan).
std::string ElementDatabase(StepContext& c, const Words& w) {
    // Reached only from ElementField with exactly five words, so w[4] is the database id, which
    // must be ≥ 1.
    int32_t id = 0;
    if (const std::string why = ReadInt32(w[4], 1, INT32_MAX, &id); !why.empty() || c.Checking())
        return c.Bad(why);
    const Element* e = FindElement(c, w[2]);
    if (e == nullptr)
        return ("unknown element " + Quoted(w[2]));
    const int32_t got = c.host()->project().DatabaseOf(e->guid);
    return got == id ? "" : w[2] + " is in database " + std::to_string(got) + ", expected " + w[4];
}

std::string ElementField(StepContext& c, const Words& w) {
    // The words are "expect element <el> <what> ...". "pos" takes two numbers, and layer, story
    // and database take one.
    const std::string what = w.size() > 3 ? w[3] : "";
    if (!((what == "pos" && w.size() == 6) ||
          ((what == "layer" || what == "story" || what == "database") && w.size() == 5)))
        return c.Expects();
    if (what == "database")
        return ElementDatabase(c, w);
    double x = 0, y = 0;
    int32_t n = 0;
    std::string why =
        what == "pos" ? ReadNumber(w[4], &x) : ReadInt32(w[4], INT16_MIN, INT16_MAX, &n);
    if (why.empty() && what == "pos")
        why = ReadNumber(w[5], &y);
    if (!why.empty() || c.Checking())
        return c.Bad(why);
    const Element* e = FindElement(c, w[2]);
    if (e == nullptr)
        return ("unknown element " + Quoted(w[2]));
    if (what == "pos") {
        // Only object elements carry a position. It is compared within 1e-6 on each axis.
        if (e->type != API_ObjectID)
            return w[2] + " is no object; only objects have a position";
        const API_Coord& p = e->object.pos;
        if (std::fabs(p.x - x) > 1e-6 || std::fabs(p.y - y) > 1e-6)
            return w[2] + " is at " + FormatNumber(p.x, 6) + " " + FormatNumber(p.y, 6) +
                   ", expected " + w[4] + " " + w[5];
        return "";
    }
    const int16_t got = what == "layer" ? e->layer : e->story;
    return got == n ? ""
                    : w[2] + " is on " + what + " " + std::to_string(got) + ", expected " + w[4];
}

std::string UndoStepName(StepContext& c, const Words& w) {
    if (w.size() != 4)
        return c.Expects();
    int32_t k = 0;
    // "last" leaves k at 0, which selects the final step. Otherwise k counts from 1 over all
    // recorded undo steps, rolled-back and undone ones included. Example: k = 2 checks steps[1].
    if (w[2] != "last")
        if (const std::string why = ReadInt32(w[2], 1, INT32_MAX, &k); !why.empty())
            return c.Bad(why + " or last");
    if (c.Checking())
        return "";
    const auto& steps = c.host()->journal().undoSteps;
    if (steps.empty() || (k > 0 && static_cast<std::size_t>(k) > steps.size()))
        return "expected undo step " + w[2] + " " + Quoted(w[3]) + ", there are " +
               std::to_string(steps.size());
    const UndoStep& s = k == 0 ? steps.back() : steps[static_cast<std::size_t>(k) - 1];
    return s.name == w[3]
               ? ""
               : "undo step " + w[2] + " is " + Quoted(s.name) + ", expected " + Quoted(w[3]);
}

std::string JournalContaining(StepContext& c, const Words& w) {
    if (w.size() != 3 || w[2].empty())
        return c.Expects();
    if (c.Checking())
        return "";
    // Searches the whole journal log, not only the lines of recent steps.
    for (const auto& line : c.host()->journal().log)
        if (line.find(w[2]) != std::string::npos)
            return "";
    return "no journal line contains " + Quoted(w[2]);
}

// Appends one byte per two hex digits, in either case, to *bytes. Example: "0aFF" appends the
// bytes 10 and 255. An odd length or a non-hex digit fails, and an empty word appends nothing.
std::string ReadHex(const std::string& word, std::string* bytes) {
    auto digit = [](char ch) {
        return ch >= '0' && ch <= '9'   ? ch - '0'
               : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
               : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                        : -1;
    };
    if (word.size() % 2 != 0)
        return Quoted(word) + " is not hex bytes (two digits each)";
    for (std::size_t i = 0; i < word.size(); i += 2) {
        const int hi = digit(word[i]), lo = digit(word[i + 1]);
        if (hi < 0 || lo < 0)
            return Quoted(word) + " is not hex bytes (two digits each)";
        bytes->push_back(static_cast<char>(hi * 16 + lo));
    }
    return "";
}

std::string FileBytes(StepContext& c, const Words& w) {
    if (w.size() != 4 || w[2].empty())
        return c.Expects();
    std::string want;
    // The hex is parsed while checking too, so bad hex is caught before the run. "expect file"
    // compares the text word as given.
    if (w[1] == "file-bytes")
        if (const std::string why = ReadHex(w[3], &want); !why.empty())
            return c.Bad(why);
    if (c.Checking())
        return "";
    if (w[1] == "file")
        want = w[3];
    std::string got;
    if (!ReadTextFile(c.host()->ScenarioFilePath(w[2]), &got))
        return "file " + Quoted(w[2]) + " was not written";
    if (got == want)
        return "";
    // Finds the first offset where the contents differ and shows up to 24 bytes from there on each
    // side. Example: "abcX" against "abcY" differ from byte 3.
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at])
        ++at;
    return "file " + Quoted(w[2]) + " holds " + std::to_string(got.size()) + " bytes, expected " +
           std::to_string(want.size()) + "; they differ from byte " + std::to_string(at) + ": " +
           Quoted(got.substr(at, 24)) + " instead of " + Quoted(want.substr(at, 24));
}

} // namespace

// Several names share one run function that branches on w[1]: elements and undo-steps both go to
// Count, and file and file-bytes both go to FileBytes.
const std::vector<StepForm>& ExpectSteps() {
    static const std::vector<StepForm> steps = {
        {"expect report", "\"<text>\"", &Report},
        {"expect report-containing", "\"<text>\"", &ReportContaining},
        {"expect report-any", "no more words", &ReportAny},
        {"expect no-report", "no more words", &NoReport},
        {"expect param", "<el> <name> <number|text|JSON rows>", &ParamValue},
        {"expect elements", "<n>", &Count},
        {"expect undo-steps", "<n>", &Count},
        {"expect suspend-groups", "on|off", &SuspendGroups},
        {"expect shell-open", "<path-end>", &ShellOpened},
        {"expect no-leaks", "no more words", &NoLeaks},
        {"expect palette-shown", "no more words", &PaletteShown},
        {"expect element",
         "<el> pos <x> <y> | <el> layer <n> | <el> story <n> | <el> database <id>", &ElementField},
        {"expect undo-step", "<k|last> \"<name>\"", &UndoStepName},
        {"expect journal-containing", "\"<text>\"", &JournalContaining},
        {"expect file", "<path> \"<text>\"", &FileBytes},
        {"expect file-bytes", "<path> <hex>", &FileBytes},
    };
    return steps;
}

} // namespace hostsim
