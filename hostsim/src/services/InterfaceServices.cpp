// Process window, point input with rubber-line feedback, host controls, the
// object tool's settings dialog ('SETD'), element highlight ('HGEL') and
// reports.
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"
#include "../dialogs/HostControls.h"
#include "GS/CharCode.h"

#include <algorithm>
#include <utility>

namespace hostsim {

namespace {

// input.openProcess indexes journal.processWindows, and a negative value means no window is open.
// The pointer returned is usable only until processWindows grows.
ProcessWindowRecord* OpenWindow(HostInternals& in) {
    if (in.input.openProcess < 0)
        return nullptr;
    return &in.journal.processWindows[static_cast<std::size_t>(in.input.openProcess)];
}

// Phase values always go to the last phase set on the open window.
ProcessPhaseRecord* CurrentPhase(HostInternals& in) {
    ProcessWindowRecord* w = OpenWindow(in);
    if (w == nullptr || w->phases.empty())
        return nullptr;
    return &w->phases.back();
}

GSErrCode OpenProcessWindow(HostInternals& in, const API_ProcessWindow* pw) {
    if (pw == nullptr)
        return APIERR_BADPARS;
    // A second open is reported as misuse but still proceeds. The new record becomes the open one,
    // and the earlier record stays unclosed in the journal.
    if (in.input.openProcess >= 0)
        in.Misuse("process window opened while another is open");
    ProcessWindowRecord r;
    r.title = GS::ConvertToUtf8(U16FromBuffer(pw->title, 256));
    r.nPhase = pw->nPhase;
    in.journal.processWindows.push_back(r);
    in.input.openProcess = static_cast<int>(in.journal.processWindows.size() - 1);
    // One cancelAt entry is taken for each window opened. The value 0, which is also used when the
    // queue is empty, means this count never cancels the window.
    in.input.cancelAtCheck = 0;
    if (!in.script.cancelAt.empty()) {
        in.input.cancelAtCheck = in.script.cancelAt.front();
        in.script.cancelAt.pop_front();
    }
    in.journal.Log("process window \"" + r.title + "\" opened with " + std::to_string(r.nPhase) +
                   " phases");
    return NoError;
}

GSErrCode SetPhase(HostInternals& in, const API_ProcessPhase* phase) {
    if (phase == nullptr)
        return APIERR_BADPARS;
    ProcessWindowRecord* w = OpenWindow(in);
    // With no open window the phase has nowhere to go, so the call is reported as misuse and
    // refused.
    if (w == nullptr) {
        in.Misuse("process phase set with no process window open");
        return APIERR_GENERAL;
    }
    ProcessPhaseRecord p;
    p.name = GS::ConvertToUtf8(U16FromBuffer(phase->name, 256));
    p.maxValue = phase->maxval;
    p.showPercent = phase->showPercent;
    w->phases.push_back(p);
    in.journal.Log("  phase \"" + p.name + "\" max " + std::to_string(p.maxValue) +
                   (p.showPercent ? " with percent" : ""));
    return NoError;
}

GSErrCode SetValue(HostInternals& in, const int32_t* value, bool step) {
    ProcessPhaseRecord* p = CurrentPhase(in);
    if (p == nullptr) {
        in.Misuse("process value set with no phase open");
        return APIERR_GENERAL;
    }
    if (step) {
        // A step adds to the last recorded value, or to 0 for a fresh phase, and a null value
        // steps by 1. For example, {5} becomes {5, 6} with null, then {5, 6, 9} with 3.
        const int32_t by = value ? *value : 1;
        p->values.push_back((p->values.empty() ? 0 : p->values.back()) + by);
    } else {
        // An absolute set, with step false, requires a value.
        if (value == nullptr)
            return APIERR_BADPARS;
        p->values.push_back(*value);
    }
    return NoError;
}

// Answers 1 to cancel and 0 to go on, rather than an error code. With no window open the answer is
// always 0.
GSErrCode CancelCheck(HostInternals& in) {
    ProcessWindowRecord* w = OpenWindow(in);
    if (w == nullptr)
        return 0;
    ++w->cancelChecks;
    // script.cancelAtCheck is a queue of countdowns that carries over from one window to the next.
    // When the front reaches 0 it is removed and cancels the open window at this very check, so a
    // front of 2 cancels on the second check.
    auto& pending = in.script.cancelAtCheck;
    if (!pending.empty() && --pending.front() <= 0) {
        pending.pop_front();
        in.input.cancelAtCheck = w->cancelChecks;
    }
    // Once the threshold is reached, every later check also answers 1, but the cancellation is
    // logged only the first time.
    if (in.input.cancelAtCheck > 0 && w->cancelChecks >= in.input.cancelAtCheck) {
        if (!w->cancelled)
            in.journal.Log("  process window cancelled at check " +
                           std::to_string(w->cancelChecks));
        w->cancelled = true;
        return 1;
    }
    return 0;
}

// Closing with no window open is only logged and still answers NoError. A closed window's record
// stays in the journal with closed set.
GSErrCode CloseProcessWindow(HostInternals& in) {
    ProcessWindowRecord* w = OpenWindow(in);
    if (w == nullptr) {
        in.journal.Log("process window close with none open");
        return NoError;
    }
    w->closed = true;
    in.input.openProcess = -1;
    in.journal.Log("process window \"" + w->title + "\" closed");
    return NoError;
}

// Answers a point input from the scenario's queue of points. Each scripted cursor position is
// replayed through the plug-in's feedback callback before the picked point is handed back.
GSErrCode PointInput(HostInternals& in, API_GetPointType* gp) {
    if (gp == nullptr)
        return APIERR_BADPARS;
    PointInputRecord r;
    r.prompt = GS::ConvertToUtf8(U16FromBuffer(gp->prompt, 256));
    in.journal.pointInputs.push_back(r);
    // From here on the record is reached by index, which stays valid even if pointInputs grows
    // while plug-in code runs.
    const std::size_t index = in.journal.pointInputs.size() - 1;
    in.journal.Log("point input \"" + r.prompt + "\"");
    // An answer for an element that is not highlighted is for a point input
    // that never came: it is set aside.
    while (!in.script.points.empty() && in.script.points.front().forElement != APINULLGuid &&
           std::find(in.input.highlighted.begin(), in.input.highlighted.end(),
                     in.script.points.front().forElement) == in.input.highlighted.end()) {
        // Answers with a null forElement are never skipped. A skipped answer moves to
        // skippedPoints, so no later point input can use it.
        in.journal.Log("  point answer for " + in.script.points.front().forLabel +
                       " skipped: it is not highlighted");
        in.script.skippedPoints.push_back(in.script.points.front());
        in.script.points.pop_front();
    }
    // An empty queue is reported first and then handled like a scripted cancel.
    if (in.script.points.empty())
        in.AnswerFailed(0, "point input \"" + r.prompt + "\" with no answer queued; cancelled");
    if (in.script.points.empty() || in.script.points.front().cancel) {
        // A scripted cancel consumes its answer, while an empty queue has nothing to pop.
        if (!in.script.points.empty())
            in.script.points.pop_front();
        in.journal.pointInputs[index].cancelled = true;
        in.journal.Log("  point input cancelled");
        return APIERR_CANCEL;
    }
    const PointAnswer answer = in.script.points.front();
    in.script.points.pop_front();
    for (const auto& c : answer.cursor) {
        in.journal.pointInputs[index].cursor.push_back(c);
        // Each cursor position gets its own list of lines, empty at first, so the lines drawn by
        // its feedback land there.
        in.journal.pointInputs[index].lines.emplace_back();
        if (gp->feedback != nullptr) {
            API_RubberLineFeedback fb{};
            fb.pos = c;
            const int previous = in.input.activePointInput;
            // While the callback runs, RubberLine attaches lines to this record. The previous
            // value is restored afterwards, so a nested input returns to its outer record.
            in.input.activePointInput = static_cast<int>(index);
            {
                // The PluginCallback object lives only across the feedback call.
                const PluginCallback plugin(in);
                gp->feedback(&fb);
            }
            in.input.activePointInput = previous;
        }
        // The logged count covers the lines drawn for this position only. It is 0 when there is no
        // feedback callback.
        in.journal.Log("  feedback at (" + FormatNumber(c.x, 3) + ", " + FormatNumber(c.y, 3) +
                       ", " + FormatNumber(c.z, 3) + ") drew " +
                       std::to_string(in.journal.pointInputs[index].lines.back().size()) +
                       " lines");
    }
    // Cursor positions only drive feedback. The position handed back is the answer's point.
    gp->pos = answer.point;
    in.journal.pointInputs[index].answer = answer.point;
    in.journal.Log("  point (" + FormatNumber(answer.point.x, 3) + ", " +
                   FormatNumber(answer.point.y, 3) + ", " + FormatNumber(answer.point.z, 3) +
                   ") picked");
    return NoError;
}

// Every rubber line goes into the journal's global list. Inside a feedback call it is also added
// to the current cursor position's list of the active point input.
GSErrCode RubberLine(HostInternals& in, const API_RubberLineInfo* info) {
    if (info == nullptr)
        return APIERR_BADPARS;
    hostsim::RubberLine line;
    line.c1 = info->c1;
    line.c2 = info->c2;
    line.drawFlags = info->drawFlags;
    in.journal.rubberLines.push_back(line);
    if (in.input.activePointInput >= 0) {
        auto& rec = in.journal.pointInputs[static_cast<std::size_t>(in.input.activePointInput)];
        // If that record has no cursor list yet, the line goes only to the global list.
        if (!rec.lines.empty())
            rec.lines.back().push_back(line);
    }
    return NoError;
}

// 'SETD': the settings dialog of the object tool, answered by the scenario.
GSErrCode ToolSettingsDialog(HostInternals& in, const API_ToolBoxItem* tool) {
    if (tool == nullptr)
        return APIERR_BADPARS;
    // Any other tool is misuse and is refused before any queued answer is consumed.
    if (tool->typeID != API_ObjectID || tool->variationID != FourCC("SYMB")) {
        in.Misuse("Interface 'SETD': only the object tool (6, 'SYMB') has a settings dialog here");
        return APIERR_BADPARS;
    }
    SettingsDialogRecord record;
    record.toolType = tool->typeID;
    // Three paths end in a cancelled dialog: no queued answer, a scripted cancel, or a part that
    // is missing or not available. Each still leaves a record in the journal, and only the last
    // two consume an answer.
    if (in.script.settings.empty()) {
        in.AnswerFailed(0, "object settings dialog shown with no answer queued; cancelled");
        record.cancelled = true;
        in.journal.settingsDialogs.push_back(record);
        return APIERR_CANCEL;
    }
    const SettingsAnswer answer = in.script.settings.front();
    in.script.settings.pop_front();
    record.scriptLine = answer.line;
    if (answer.cancel) {
        record.cancelled = true;
        in.journal.settingsDialogs.push_back(record);
        in.journal.Log("object settings dialog cancelled");
        return APIERR_CANCEL;
    }
    const LibPart* part = in.project.FindPart(answer.part);
    if (part == nullptr || !in.project.IsAvailable(*part)) {
        in.AnswerFailed(answer.line, "object settings dialog: no loaded library part \"" +
                                         answer.part + "\"; cancelled");
        record.cancelled = true;
        in.journal.settingsDialogs.push_back(record);
        return APIERR_CANCEL;
    }
    Element def;
    def.type = API_ObjectID;
    // The element starts from the kind's defaults, then takes the part's index and its default
    // parameters.
    SetKindDefaults(def);
    def.object.libInd = part->index;
    def.params = part->defaults;
    // Overrides may set only number parameters. An unknown name or a non-number parameter is
    // reported and skipped, and the dialog is still confirmed with the remaining overrides.
    for (const auto& [name, value] : answer.overrides) {
        Param* p = FindParam(def.params, name);
        if (p == nullptr || p->kind != ParamKind::Number) {
            in.AnswerFailed(answer.line, "object settings dialog: " + answer.part +
                                             " has no number parameter \"" + name + "\"");
            continue;
        }
        p->number = value;
    }
    bool replaced = false;
    // Every object default with libInd 0 is rewritten, not just the first one.
    for (auto& d : in.project.defaults)
        if (d.type == API_ObjectID && d.libInd == 0) {
            // Keep the tool's own placement fields, layer and story; the part
            // and its values change.
            const API_ObjectType kept = d.element.object;
            const int16_t layer = d.element.layer, story = d.element.story;
            d.element = def;
            d.element.object = kept;
            d.element.layer = layer;
            d.element.story = story;
            // Restoring the kept object fields also brought back the old libInd, so the part index
            // is set again here.
            d.element.object.libInd = part->index;
            replaced = true;
        }
    if (!replaced)
        in.project.defaults.push_back({API_ObjectID, 0, def});
    record.part = part->name;
    in.journal.settingsDialogs.push_back(record);
    in.journal.Log("object settings dialog confirmed with " + part->name);
    return NoError;
}

// 'HGEL': the highlighted elements, or none.
GSErrCode HighlightElements(HostInternals& in, const API_HighlightTable* table,
                            const bool* option) {
    // A null option counts as false, and a null table clears the highlight.
    HighlightRecord record;
    record.option = option != nullptr && *option;
    if (table != nullptr) {
        // A negative count, or a positive count with no entries, is refused before anything
        // changes.
        if (table->count < 0 || (table->count > 0 && table->entries == nullptr))
            return APIERR_BADPARS;
        for (int32_t i = 0; i < table->count; ++i) {
            // Every GUID is checked before the highlight list is touched. One unknown element
            // refuses the whole call, and the previous highlight stays in place.
            if (std::as_const(in.project).Find(table->entries[i].guid) == nullptr) {
                in.Misuse("Interface 'HGEL': no element " + GuidToString(table->entries[i].guid) +
                          " to highlight");
                return APIERR_BADID;
            }
            record.entries.push_back(table->entries[i]);
        }
    }
    // The new set replaces the old one entirely. PointInput uses it to decide which element-bound
    // point answers still apply.
    in.input.highlighted.clear();
    for (const API_HighlightEntry& e : record.entries)
        in.input.highlighted.push_back(e.guid);
    in.journal.Log(record.entries.empty()
                       ? std::string("highlight cleared")
                       : "highlight " + std::to_string(record.entries.size()) +
                             " elements, first " + in.Label(record.entries.front().guid));
    in.journal.highlights.push_back(std::move(record));
    return NoError;
}

const CodeTable& InterfaceCodes() {
    // Built once, on first use. Each lambda casts par1 and par2 to what its handler takes. SPRP
    // reads its phase from par2, not par1, and IPRV and SPRV differ only in the step flag.
    static const CodeTable codes = {
        {"IPWD",
         [](HostInternals& in, void* p, void*) {
             return OpenProcessWindow(in, static_cast<const API_ProcessWindow*>(p));
         }},
        {"SPRP", [](HostInternals& in, void*,
                    void* p) { return SetPhase(in, static_cast<const API_ProcessPhase*>(p)); }},
        {"SPRV", [](HostInternals& in, void* p,
                    void*) { return SetValue(in, static_cast<const int32_t*>(p), false); }},
        {"IPRV", [](HostInternals& in, void* p,
                    void*) { return SetValue(in, static_cast<const int32_t*>(p), true); }},
        {"CANC", [](HostInternals& in, void*, void*) { return CancelCheck(in); }},
        {"CPWD", [](HostInternals& in, void*, void*) { return CloseProcessWindow(in); }},
        {"IPOI", [](HostInternals& in, void* p,
                    void*) { return PointInput(in, static_cast<API_GetPointType*>(p)); }},
        {"DRLI", [](HostInternals& in, void* p,
                    void*) { return RubberLine(in, static_cast<const API_RubberLineInfo*>(p)); }},
        {"SUCC",
         [](HostInternals& in, void* p, void*) {
             return TurnIntoHostControl(in, static_cast<const API_UCCallbackType*>(p));
         }},
        {"SETD",
         [](HostInternals& in, void* p, void*) {
             return ToolSettingsDialog(in, static_cast<const API_ToolBoxItem*>(p));
         }},
        {"HGEL",
         [](HostInternals& in, void* p1, void* p2) {
             return HighlightElements(in, static_cast<const API_HighlightTable*>(p1),
                                      static_cast<const bool*>(p2));
         }},
    };
    return codes;
}

GSErrCode Interface(HostToken token, GSType code, void* par1, void* par2) {
    return DispatchCode<&HostNamedServices::Interface>(InterfaceCodes(), token, code, par1, par2);
}

// Stores the report text, and whether it was an alert, in the journal, then logs it with an alert
// or report prefix.
GSErrCode WriteReport(HostToken token, const char16_t* text, bool alert) {
    return Serve<&HostNamedServices::WriteReport>(token, [&](HostInternals& in) -> GSErrCode {
        if (text == nullptr)
            return APIERR_BADPARS;
        ReportEntry r;
        // The text is read with a bound of 1 << 20, which is 1048576, and is converted to UTF-8.
        r.text = GS::ConvertToUtf8(U16FromBuffer(text, 1 << 20));
        r.alert = alert;
        in.journal.reports.push_back(r);
        in.journal.Log(std::string(alert ? "alert: \"" : "report: \"") + r.text + "\"");
        return NoError;
    });
}

} // namespace

ServiceRows InterfaceServices() {
    return {
        Row<&HostNamedServices::Interface, &Interface>("Interface", CodesOf(InterfaceCodes())),
        Row<&HostNamedServices::WriteReport, &WriteReport>("WriteReport"),
    };
}

} // namespace hostsim
