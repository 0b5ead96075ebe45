/*
 * Reads and runs the scenario steps that play the user's side of dialogs. A `dialog <resId>` step
 * either opens a script, whose following lines Handles claims and Run turns into actions through
 * Action until `end`, or carries one action on the same line. `alert` and `file` steps queue
 * answers on the host's Script, and `expect dialog` checks the journal. The state shared between
 * steps is inScript_ and script_, so a script's lines must come in order and each script needs its
 * `end`. TakeFailures reports each journal answer failure once, and Finish reports a script
 * without `end` and answers no dialog used.
 */
#include "DialogSteps.h"

#include "Internals.h"

#include <cstdlib>

namespace hostsim {

namespace {

// Accepts only a word that strtol reads to its very end as a base-10 number fitting int32_t, so
// "12x" and "" fail; on failure *out is left unchanged.
bool ToInt(const std::string& s, int32_t* out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    // The range check stops a long that is wider than 32 bits, such as 3000000000, from being cut
    // down by the cast.
    if (end == s.c_str() || *end != 0 || v < INT32_MIN || v > INT32_MAX)
        return false;
    *out = static_cast<int32_t>(v);
    return true;
}

// Only the exact words "on" (1) and "off" (0) pass; "ON" or "1" fail.
bool OnOff(const std::string& s, int32_t* out) {
    if (s != "on" && s != "off")
        return false;
    *out = s == "on" ? 1 : 0;
    return true;
}

// Whole numbers from w[from] on; "none" alone is the empty list.
bool Ints(const std::vector<std::string>& w, std::size_t from, std::vector<int32_t>* out) {
    // A lone "none" succeeds with nothing pushed, which the callers store as an empty list.
    if (w.size() == from + 1 && w[from] == "none")
        return true;
    for (std::size_t i = from; i < w.size(); ++i) {
        int32_t v = 0;
        if (!ToInt(w[i], &v))
            return false;
        out->push_back(v);
    }
    // With no words at or after from the answer is false, so a bare `select 3` is refused. A bad
    // word stops the loop early, but the numbers before it stay pushed in out.
    return w.size() > from;
}

// Returned for any `expect dialog-item` line whose shape matches none of the forms Action accepts.
const char* const ExpectUsage =
    "expect dialog-item <item> text \"<text>\" | value <n> | visible on|off | enabled on|off | "
    "rows <n> | row <k> \"<text>\" | selected <row>...|none | item-size <w> <h> | "
    "image-size <w> <h> | picture <row> <w> <h>|none";

} // namespace

bool DialogSteps::Handles(const ScenarioStep& step) const {
    const auto& w = step.words;
    // While a script is open every line belongs to it, even `end` and words other step kinds would
    // claim; w[0] is read, so steps must have at least one word.
    if (inScript_)
        return true;
    return w[0] == "dialog" || w[0] == "alert" || w[0] == "file" ||
           (w[0] == "expect" && w.size() >= 2 && (w[1] == "dialog" || w[1] == "dialog-item"));
}

// Fills a from one script line and answers "" or a usage message. a may be partly filled even when
// the answer is an error, so callers keep it only on "".
std::string DialogSteps::Action(const ScenarioStep& step, DialogAction* a) const {
    const auto& w = step.words;
    a->line = step.line;
    const std::string& verb = w[0];
    if (verb == "expect") {
        a->kind = DialogActionKind::Expect;
        if (w.size() < 5 || w[1] != "dialog-item" || !ToInt(w[2], &a->item))
            return ExpectUsage;
        a->what = w[3];
        int32_t v = 0;
        // `text` takes one word after it, and `row` takes a row number and then the text, so
        // w.back() is the text in both forms; `expect dialog-item 4 row 2 "Red"` gives item 4,
        // values {2} and text "Red".
        if ((a->what == "text" && w.size() == 5) ||
            (a->what == "row" && w.size() == 6 && ToInt(w[4], &v))) {
            a->text = w.back();
            if (a->what == "row")
                a->values = {v};
            return "";
        }
        if ((a->what == "visible" || a->what == "enabled") && w.size() == 5 && OnOff(w[4], &v)) {
            a->values = {v};
            return "";
        }
        if ((a->what == "value" || a->what == "rows") && w.size() == 5 && ToInt(w[4], &v)) {
            a->values = {v};
            return "";
        }
        // `selected none` yields an empty values list, and `selected 1 3` yields {1, 3}.
        if (a->what == "selected" && Ints(w, 4, &a->values))
            return "";
        if ((a->what == "item-size" || a->what == "image-size") && w.size() == 6 &&
            Ints(w, 4, &a->values))
            return "";
        // `picture <row> none` stores only the row, while the seven-word form at the next check
        // stores row, width and height, so the count of values tells the two forms apart.
        if (a->what == "picture" && w.size() == 6 && w[5] == "none" && ToInt(w[4], &v)) {
            a->values = {v};
            return "";
        }
        if (a->what == "picture" && w.size() == 7 && Ints(w, 4, &a->values))
            return "";
        return ExpectUsage;
    }
    // Every other action names its item as its second word; an unknown verb with a good item falls
    // through to the last message.
    if (w.size() < 2 || !ToInt(w[1], &a->item))
        return "a dialog action names its item: type|tick|pick|select|click <item> ...";
    int32_t v = 0;
    if (verb == "type" && w.size() == 3) {
        a->kind = DialogActionKind::Type;
        a->text = w[2];
        return "";
    }
    if (verb == "tick" && w.size() == 3 && OnOff(w[2], &v)) {
        a->kind = DialogActionKind::Tick;
        a->values = {v};
        return "";
    }
    if (verb == "pick" && w.size() == 3 && ToInt(w[2], &v)) {
        a->kind = DialogActionKind::Pick;
        a->values = {v};
        return "";
    }
    if (verb == "select" && Ints(w, 2, &a->values)) {
        a->kind = DialogActionKind::Select;
        return "";
    }
    if (verb == "click" && w.size() == 2) {
        a->kind = DialogActionKind::Click;
        return "";
    }
    return "dialog actions: type <item> \"<text>\" | tick <item> on|off | pick <item> <n> | "
           "select <item> <row>...|none | click <item> | expect dialog-item ... | end";
}

std::string DialogSteps::Expect(const std::vector<std::string>& w) const {
    int32_t id = 0, result = 0;
    // The step is `expect dialog <resId> <item>`, so exactly four words.
    if (w.size() != 4 || !ToInt(w[2], &id) || !ToInt(w[3], &result))
        return "expect dialog <resId> <item that closed it>";
    // Without a host the step is only checked for form.
    if (host_ == nullptr)
        return "";
    const auto& records = host_->journal().dialogs;
    // Walks from newest to oldest, so the latest showing decides: if dialog 128 closed with 1 and
    // later with 2, `expect dialog 128 2` passes. Records of any other kind are skipped.
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if (it->kind == "dialog" && it->resId == id)
            return it->result == result ? ""
                                        : "dialog " + w[2] + " closed with " +
                                              std::to_string(it->result) + ", expected " + w[3];
    return "dialog " + w[2] + " was not shown";
}

std::string DialogSteps::Run(const ScenarioStep& step) {
    const auto& w = step.words;
    Script unplayed;
    // Without a host the answers go to a local Script that is dropped when Run returns, so a
    // checking run goes through the same parsing.
    Script& script = host_ != nullptr ? host_->script() : unplayed;
    if (inScript_) {
        // On `end` the whole collected script is handed to the Script at once, and the next line
        // is read as a normal step again.
        if (w.size() == 1 && w[0] == "end") {
            inScript_ = false;
            script.PlayDialog(std::move(script_));
            return "";
        }
        DialogAction a;
        // A bad line inside a script is reported, but the script stays open and later lines keep
        // adding actions.
        const std::string bad = Action(step, &a);
        if (bad.empty())
            script_.actions.push_back(std::move(a));
        return bad;
    }
    int32_t n = 0;
    if (w[0] == "dialog") {
        // Resource ids must lie in 1..32767.
        if (w.size() < 2 || !ToInt(w[1], &n) || n < 1 || n > 32767)
            return "dialog <resId> (then its actions and end) | dialog <resId> <action>";
        script_ = DialogScript{};
        script_.resId = n;
        script_.line = step.line;
        if (w.size() == 2) {
            inScript_ = true;
            return "";
        }
        // The one-line form reparses the words after the resId as a script line, so `dialog 200
        // click 1` becomes the single action `click 1`.
        ScenarioStep rest{step.line, std::vector<std::string>(w.begin() + 2, w.end())};
        DialogAction a;
        const std::string bad = Action(rest, &a);
        if (!bad.empty())
            return bad;
        script_.actions.push_back(std::move(a));
        script.PlayDialog(std::move(script_));
        return "";
    }
    if (w[0] == "alert") {
        if (w.size() != 2 || !ToInt(w[1], &n) || n < 1)
            return "alert <button>";
        script.AnswerAlert(n, step.line);
        return "";
    }
    if (w[0] == "file") {
        if (w.size() != 2)
            return "file <path> | file cancel";
        if (w[1] == "cancel")
            script.CancelFile(step.line);
        else
            script.AnswerFile(host_ != nullptr ? host_->ScenarioFilePath(w[1]) : w[1], step.line);
        return "";
    }
    // Handles admitted this step only as `expect dialog` or `expect dialog-item`, so w[1] exists
    // here.
    if (w[1] == "dialog-item")
        return "expect dialog-item stands inside a dialog script (dialog <resId> ... end)";
    return Expect(w);
}

std::vector<StepFailure> DialogSteps::TakeFailures(int stepLine) {
    if (host_ == nullptr)
        return {};
    const auto& failures = host_->journal().answerFailures;
    // A count above the journal's size means the list was emptied, so counting starts again from
    // 0.
    if (failuresSeen_ > failures.size())
        failuresSeen_ = 0; // the journal was cleared
    std::vector<StepFailure> out;
    // Advancing failuresSeen_ past each taken entry is what keeps a failure from being reported
    // twice.
    for (; failuresSeen_ < failures.size(); ++failuresSeen_) {
        const AnswerFailure& f = failures[failuresSeen_];
        out.push_back({f.line != 0 ? f.line : stepLine, f.text});
    }
    return out;
}

std::vector<StepFailure> DialogSteps::Finish() {
    std::vector<StepFailure> out = TakeFailures(0);
    if (inScript_) {
        out.push_back({script_.line,
                       "the script of dialog " + std::to_string(script_.resId) + " has no end"});
        // The unfinished script is reported and dropped without being played.
        inScript_ = false;
    }
    if (host_ == nullptr)
        return out;
    const Script& script = host_->script();
    // Scripts and answers still held in the host's Script were queued but never taken by a dialog.
    for (const auto& d : script.dialogs)
        out.push_back({d.line, "the script of dialog " + std::to_string(d.resId) +
                                   " was never used: no such dialog opened"});
    for (const auto& a : script.alerts)
        out.push_back({a.line, "the alert answer " + std::to_string(a.button) +
                                   " was never used: no alert was shown"});
    for (const auto& f : script.files)
        out.push_back({f.line, "the file dialog answer " + (f.cancel ? "cancel" : f.path) +
                                   " was never used: no file dialog was shown"});
    return out;
}

} // namespace hostsim
