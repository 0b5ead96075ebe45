// The user's actions in a scenario.
#include "Internals.h"
#include "ParamJson.h"
#include "ScenarioSteps.h"

#include <algorithm>

namespace hostsim {

namespace {

// Every handler here checks its words first and returns before touching the host when c.Checking()
// is set, so a checking pass finds bad words without changing the project.
std::string Select(StepContext& c, const Words& w) {
    if (w.size() < 2)
        return c.Expects();
    if (c.Checking())
        return "";
    HostInternals& in = c.host()->internals();
    std::vector<API_Guid> guids;
    if (!(w.size() == 2 && w[1] == "none")) {
        for (std::size_t i = 1; i < w.size(); ++i) {
            API_Guid g;
            if (!c.Resolve(w[i], &g) || in.project.Find(g) == nullptr)
                return ("unknown element " + Quoted(w[i]));
            guids.push_back(g);
        }
    }
    c.host()->Select(guids);
    return "";
}

// Both numbers must fit in int32; in a checking pass, or when a read failed, the result comes from
// c.Bad with the reason, which is empty when both numbers read.
std::string Menu(StepContext& c, const Words& w) {
    if (w.size() != 3)
        return c.Expects();
    int32_t menu = 0, item = 0;
    std::string why = ReadInt32(w[1], INT32_MIN, INT32_MAX, &menu);
    if (why.empty())
        why = ReadInt32(w[2], INT32_MIN, INT32_MAX, &item);
    if (!why.empty() || c.Checking())
        return c.Bad(why);
    if (c.host()->internals().menuHandlers.count(menu) == 0)
        return ("no handler installed for menu " + w[1]);
    c.host()->InvokeMenu(menu, item);
    return "";
}

// Besides resolving, the element must be live or in the deleted list and the plug-in must have an
// element handler, or the step fails before anything is sent.
std::string Event(StepContext& c, const Words& w) {
    if (w.size() != 3)
        return c.Expects();
    int32_t code = 0;
    if (w[1] == "changed")
        code = 3;
    else if (w[1] == "edited")
        code = 4;
    else if (w[1] == "deleted")
        code = 5;
    else if (const std::string why = ReadInt32(w[1], INT32_MIN, INT32_MAX, &code); !why.empty())
        return c.Bad(why + "; codes are numbers or changed, edited, deleted");
    if (c.Checking())
        return "";
    API_Guid g;
    if (!c.Resolve(w[2], &g))
        return ("unknown element " + Quoted(w[2]));
    HostInternals& in = c.host()->internals();
    const bool known =
        in.project.Find(g) != nullptr || std::any_of(in.deleted.begin(), in.deleted.end(),
                                                     [&](const Element& e) { return e.guid == g; });
    if (!known)
        return ("unknown element " + Quoted(w[2]));
    if (in.elementHandler == nullptr)
        return ("the plug-in catches no element events");
    c.host()->SendElementEvent(code, g);
    return "";
}

// Only a word opening with [ or { is read as JSON, and that read is checked even in a checking
// pass, where e is null and the function returns before using it.
std::string ChangeParam(StepContext& c, Element* e, const Words& w) {
    // A text parameter takes the word as it is, even when it looks like a
    // number; the others read it as a number or JSON rows.
    picojson::value json(w[4]), rows;
    const bool looksJson = !w[4].empty() && (w[4][0] == '[' || w[4][0] == '{');
    if (looksJson)
        if (const std::string why = ReadJson(w[4], &rows); !why.empty())
            return c.Bad(why);
    if (c.Checking())
        return "";
    Param* old = FindParam(e->params, w[3]);
    if (old == nullptr)
        return ("element " + w[1] + " has no parameter " + w[3]);
    // A plain word becomes a number if it reads as one; if not, a Number parameter fails, while
    // other kinds hand the raw word to ParamFromValue.
    if (old->kind != ParamKind::Text) {
        double number = 0;
        const std::string why = looksJson ? "" : ReadNumber(w[4], &number);
        if (looksJson)
            json = rows;
        else if (why.empty())
            json = picojson::value(number);
        else if (old->kind == ParamKind::Number)
            return c.Bad(why);
    }
    Param p;
    std::string perr;
    if (!ParamFromValue(w[3], json, &p, &perr))
        return c.Bad(perr);
    // An empty list may replace either list kind and keeps the old column count, as [] does for a
    // Texts parameter.
    const bool empty = (p.kind == ParamKind::Numbers || p.kind == ParamKind::Texts) &&
                       (old->kind == ParamKind::Numbers || old->kind == ParamKind::Texts) &&
                       p.rows == 0;
    if (p.kind != old->kind && !empty)
        return ("parameter " + w[3] + " of " + w[1] + " does not hold that kind of value");
    p.kind = old->kind;
    p.type = old->type;
    if (empty)
        p.cols = old->cols;
    *old = p;
    return "";
}

// param and pos take five words, the rest four. Values are read before the element is resolved, so
// bad numbers fail in a checking pass too.
std::string Change(StepContext& c, const Words& w) {
    if (w.size() < 4)
        return c.Expects();
    const std::string& what = w[2];
    const std::size_t want = what == "param" || what == "pos" ? 5 : 4;
    if (w.size() != want || !(what == "param" || what == "layer" || what == "pos" ||
                              what == "angle" || what == "level"))
        return c.Expects();
    double v = 0, v2 = 0;
    int32_t layer = 0;
    std::string why;
    if (what == "layer")
        why = ReadInt32(w[3], INT32_MIN, INT32_MAX, &layer);
    else if (what != "param")
        why = ReadNumber(w[3], &v);
    if (why.empty() && what == "pos")
        why = ReadNumber(w[4], &v2);
    if (!why.empty())
        return c.Bad(why);
    // param goes on in a checking pass so ChangeParam can check its JSON; e stays null then.
    if (c.Checking() && what != "param")
        return "";
    Element* e = nullptr;
    if (!c.Checking()) {
        API_Guid g;
        e = c.Resolve(w[1], &g) ? c.host()->project().Find(g) : nullptr;
        if (e == nullptr)
            return ("unknown element " + Quoted(w[1]));
    }
    if (what == "param") {
        if (const std::string failed = ChangeParam(c, e, w); !failed.empty() || c.Checking())
            return failed;
    } else if (what == "layer") {
        // The range 1..INT16_MAX is checked only when the step runs, so 0 or 40000 pass checking
        // and fail here, before any int16 cast.
        if (layer < 1 || layer > INT16_MAX ||
            c.host()->project().FindLayer(static_cast<int16_t>(layer)) == nullptr)
            return ("unknown layer " + w[3]);
        e->layer = static_cast<int16_t>(layer);
    } else if (what == "pos") {
        e->object.pos = {v, v2};
    } else if (what == "angle") {
        e->object.angle = v;
    } else {
        e->object.level = v;
    }
    c.host()->journal().Log("user changed " + w[1] + " " + what);
    return "";
}

// The element is copied into the deleted list before erase invalidates the iterator, so later
// event steps can still name it; its GUID also leaves the selection.
std::string Delete(StepContext& c, const Words& w) {
    if (w.size() != 2)
        return c.Expects();
    if (c.Checking())
        return "";
    HostInternals& in = c.host()->internals();
    API_Guid g;
    if (!c.Resolve(w[1], &g))
        return ("unknown element " + Quoted(w[1]));
    auto& els = in.project.elements;
    auto it = std::find_if(els.begin(), els.end(), [&](const Element& e) { return e.guid == g; });
    if (it == els.end())
        return ("unknown element " + Quoted(w[1]));
    in.deleted.push_back(*it);
    els.erase(it);
    auto& sel = in.project.selection;
    sel.erase(std::remove(sel.begin(), sel.end(), g), sel.end());
    in.journal.Log("user deleted " + w[1]);
    return "";
}

// The state word is checked in both passes, the index range only when the step runs.
std::string LayerStep(StepContext& c, const Words& w) {
    if (w.size() != 3)
        return c.Expects();
    int32_t index = 0;
    if (const std::string why = ReadInt32(w[1], INT32_MIN, INT32_MAX, &index); !why.empty())
        return c.Bad(why);
    if (!(w[2] == "locked" || w[2] == "unlocked" || w[2] == "hidden" || w[2] == "shown"))
        return c.Expects();
    if (c.Checking())
        return "";
    Layer* l = index < 1 || index > INT16_MAX
                   ? nullptr
                   : c.host()->project().FindLayer(static_cast<int16_t>(index));
    if (l == nullptr)
        return ("unknown layer " + w[1]);
    if (w[2] == "locked" || w[2] == "unlocked")
        l->locked = w[2] == "locked";
    else
        l->hidden = w[2] == "hidden";
    c.host()->journal().Log("user set layer " + w[1] + " " + w[2]);
    return "";
}

std::string Undo(StepContext& c, const Words& w) {
    if (w.size() != 1)
        return c.Expects();
    if (c.Checking())
        return "";
    return c.host()->Undo() == NoError ? "" : ("nothing to undo");
}

// "*" skips reading a refId and, when the step runs, takes the first registered window in journal
// order. param reads as 64-bit, and only APIERR_BADID fails the step.
std::string Palette(StepContext& c, const Words& w) {
    if (w.size() != 3 && w.size() != 4)
        return c.Expects();
    int32_t ref = 0, message = 0;
    int64_t param = 0;
    std::string why = w[1] == "*" ? "" : ReadInt32(w[1], INT32_MIN, INT32_MAX, &ref);
    if (why.empty())
        why = ReadInt32(w[2], INT32_MIN, INT32_MAX, &message);
    if (why.empty() && w.size() == 4)
        why = ReadInt(w[3], INT64_MIN, INT64_MAX, &param);
    if (!why.empty() || c.Checking())
        return c.Bad(why);
    if (w[1] == "*") {
        const auto& windows = c.host()->journal().modelessWindows;
        auto it = std::find_if(windows.begin(), windows.end(),
                               [](const ModelessRecord& m) { return m.registered; });
        if (it == windows.end())
            return ("no modeless window registered");
        ref = it->refId;
    }
    return c.host()->SendModelessMessage(ref, message, param) == APIERR_BADID
               ? ("no modeless window " + w[1])
               : "";
}

} // namespace

// Built once on first call; each entry pairs a step name with its usage text and handler.
const std::vector<StepForm>& UserSteps() {
    static const std::vector<StepForm> steps = {
        {"select", "<el> ... | none", &Select},
        {"menu", "<menuResId> <item>", &Menu},
        {"event", "<code|changed|edited|deleted> <el>", &Event},
        {"change",
         "<el> param <name> <value> | <el> layer <n> | <el> pos <x> <y> | <el> angle <a> | "
         "<el> level <z>",
         &Change},
        {"delete", "<el>", &Delete},
        {"layer", "<n> locked|unlocked|hidden|shown", &LayerStep},
        {"undo", "no words", &Undo},
        {"palette", "<refId|*> <message> [param]", &Palette},
    };
    return steps;
}

} // namespace hostsim
