// Process window, point input with rubber-line feedback, and reports.
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"
#include "../dialogs/HostControls.h"
#include "GS/CharCode.h"
#include "GenerationCodes.h"

namespace hostsim {

namespace {

ProcessWindowRecord* OpenWindow(HostInternals& in) {
    if (in.openProcess < 0)
        return nullptr;
    return &in.journal.processWindows[static_cast<std::size_t>(in.openProcess)];
}

ProcessPhaseRecord* CurrentPhase(HostInternals& in) {
    ProcessWindowRecord* w = OpenWindow(in);
    if (w == nullptr || w->phases.empty())
        return nullptr;
    return &w->phases.back();
}

GSErrCode OpenProcessWindow(HostInternals& in, const API_ProcessWindow* pw) {
    if (pw == nullptr)
        return APIERR_BADPARS;
    if (in.openProcess >= 0)
        in.Misuse("process window opened while another is open");
    ProcessWindowRecord r;
    r.title = GS::ConvertToUtf8(U16FromBuffer(pw->title, 256));
    r.nPhase = pw->nPhase;
    in.journal.processWindows.push_back(r);
    in.openProcess = static_cast<int>(in.journal.processWindows.size() - 1);
    in.cancelAtCheck = 0;
    if (!in.script.cancelAt.empty()) {
        in.cancelAtCheck = in.script.cancelAt.front();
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
        const int32_t by = value ? *value : 1;
        p->values.push_back((p->values.empty() ? 0 : p->values.back()) + by);
    } else {
        if (value == nullptr)
            return APIERR_BADPARS;
        p->values.push_back(*value);
    }
    return NoError;
}

GSErrCode CancelCheck(HostInternals& in) {
    ProcessWindowRecord* w = OpenWindow(in);
    if (w == nullptr)
        return 0;
    ++w->cancelChecks;
    if (in.cancelAtCheck > 0 && w->cancelChecks >= in.cancelAtCheck) {
        if (!w->cancelled)
            in.journal.Log("  process window cancelled at check " +
                           std::to_string(w->cancelChecks));
        w->cancelled = true;
        return 1;
    }
    return 0;
}

GSErrCode CloseProcessWindow(HostInternals& in) {
    ProcessWindowRecord* w = OpenWindow(in);
    if (w == nullptr) {
        in.journal.Log("process window close with none open");
        return NoError;
    }
    w->closed = true;
    in.openProcess = -1;
    in.journal.Log("process window \"" + w->title + "\" closed");
    return NoError;
}

GSErrCode PointInput(HostInternals& in, API_GetPointType* gp) {
    if (gp == nullptr)
        return APIERR_BADPARS;
    PointInputRecord r;
    r.prompt = GS::ConvertToUtf8(U16FromBuffer(gp->prompt, 256));
    in.journal.pointInputs.push_back(r);
    const std::size_t index = in.journal.pointInputs.size() - 1;
    in.journal.Log("point input \"" + r.prompt + "\"");
    if (in.script.points.empty())
        in.AnswerFailed(0, "point input \"" + r.prompt + "\" with no answer queued; cancelled");
    if (in.script.points.empty() || in.script.points.front().cancel) {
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
        in.journal.pointInputs[index].lines.emplace_back();
        if (gp->feedback != nullptr) {
            API_RubberLineFeedback fb{};
            fb.pos = c;
            const int previous = in.activePointInput;
            in.activePointInput = static_cast<int>(index);
            {
                const PluginCallback plugin(in);
                gp->feedback(&fb);
            }
            in.activePointInput = previous;
        }
        in.journal.Log("  feedback at (" + FormatNumber(c.x, 3) + ", " + FormatNumber(c.y, 3) +
                       ", " + FormatNumber(c.z, 3) + ") drew " +
                       std::to_string(in.journal.pointInputs[index].lines.back().size()) +
                       " lines");
    }
    gp->pos = answer.point;
    in.journal.pointInputs[index].answer = answer.point;
    in.journal.Log("  point (" + FormatNumber(answer.point.x, 3) + ", " +
                   FormatNumber(answer.point.y, 3) + ", " + FormatNumber(answer.point.z, 3) +
                   ") picked");
    return NoError;
}

GSErrCode RubberLine(HostInternals& in, const API_RubberLineInfo* info) {
    if (info == nullptr)
        return APIERR_BADPARS;
    hostsim::RubberLine line;
    line.c1 = info->c1;
    line.c2 = info->c2;
    line.drawFlags = info->drawFlags;
    in.journal.rubberLines.push_back(line);
    if (in.activePointInput >= 0) {
        auto& rec = in.journal.pointInputs[static_cast<std::size_t>(in.activePointInput)];
        if (!rec.lines.empty())
            rec.lines.back().push_back(line);
    }
    return NoError;
}

GSErrCode Interface(HostToken token, GSType code, void* par1, void* par2) {
    ServiceCall call("Interface", token, code);
    if (!call.Ok())
        return call.Answer();
    HostInternals& in = call.In();
    return Guarded([&]() -> GSErrCode {
        if (code == FourCC("IPWD"))
            return OpenProcessWindow(in, static_cast<const API_ProcessWindow*>(par1));
        if (code == FourCC("SPRP"))
            return SetPhase(in, static_cast<const API_ProcessPhase*>(par2));
        if (code == FourCC("SPRV"))
            return SetValue(in, static_cast<const int32_t*>(par1), false);
        if (code == FourCC("IPRV"))
            return SetValue(in, static_cast<const int32_t*>(par1), true);
        if (code == FourCC("CANC"))
            return CancelCheck(in);
        if (code == FourCC("CPWD"))
            return CloseProcessWindow(in);
        if (code == FourCC("IPOI"))
            return PointInput(in, static_cast<API_GetPointType*>(par1));
        if (code == FourCC("DRLI"))
            return RubberLine(in, static_cast<const API_RubberLineInfo*>(par1));
        if (code == FourCC("SUCC"))
            return TurnIntoHostControl(in, static_cast<const API_UCCallbackType*>(par1));
        if (code == FourCC("SETD"))
            return ToolSettingsDialog(in, static_cast<const API_ToolBoxItem*>(par1));
        if (code == FourCC("HGEL"))
            return HighlightElements(in, static_cast<const API_HighlightTable*>(par1),
                                     static_cast<const bool*>(par2));
        in.journal.Log("Interface: unknown code " + CodeName(code));
        return APIERR_BADID;
    });
}

GSErrCode WriteReport(HostToken token, const char16_t* text, bool alert) {
    ServiceCall call("WriteReport", token);
    if (!call.Ok())
        return call.Answer();
    if (text == nullptr)
        return APIERR_BADPARS;
    HostInternals& in = call.In();
    return Guarded([&]() -> GSErrCode {
        ReportEntry r;
        r.text = GS::ConvertToUtf8(U16FromBuffer(text, 1 << 20));
        r.alert = alert;
        in.journal.reports.push_back(r);
        in.journal.Log(std::string(alert ? "alert: \"" : "report: \"") + r.text + "\"");
        return NoError;
    });
}

} // namespace

void FillInterfaceServices(HostNamedServices& t) {
    t.Interface = &Interface;
    t.WriteReport = &WriteReport;
}

} // namespace hostsim
