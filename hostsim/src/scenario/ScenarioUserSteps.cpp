// The user's actions in a scenario.
#include "../Internals.h"
#include "ScenarioSteps.h"

#include <algorithm>
#include <utility>

namespace hostsim {

namespace {

// "select none" selects nothing. Otherwise every word must name an existing element; the first
// unknown one fails the step before anything is selected.
std::string Select(StepContext& c, const Words& w) {
    if (w.size() < 2)
        return c.Expects();
    if (c.Checking())
        return "";
    HostInternals& in = InternalsOf(*c.host());
    std::vector<API_Guid> guids;
    if (!(w.size() == 2 && w[1] == "none")) {
        for (std::size_t i = 1; i < w.size(); ++i) {
            API_Guid g;
            if (!c.Resolve(w[i], &g) || std::as_const(in.project).Find(g) == nullptr)
                return ("unknown element " + Quoted(w[i]));
            guids.push_back(g);
        }
    }
    c.host()->Select(guids);
    return "";
}

std::string Menu(StepContext& c, const Words& w) {
    if (w.size() != 3)
        return c.Expects();
    int32_t menu = 0, item = 0;
    std::string why = ReadInt32(w[1], INT32_MIN, INT32_MAX, &menu);
    if (why.empty())
        why = ReadInt32(w[2], INT32_MIN, INT32_MAX, &item);
    if (!why.empty() || c.Checking())
        return c.Bad(why);
    // The menu id must have an installed handler. The item number is passed through unchecked.
    if (InternalsOf(*c.host()).installed.menuHandlers.count(menu) == 0)
        return ("no handler installed for menu " + w[1]);
    c.host()->InvokeMenu(menu, item);
    return "";
}

std::string Event(StepContext& c, const Words& w) {
    if (w.size() != 3)
        return c.Expects();
    int32_t code = 0;
    // The names stand for codes 3, 4 and 5. Any other word must be a number, which is sent as
    // given.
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
    HostInternals& in = InternalsOf(*c.host());
    // The element may be live or one recorded as deleted, matched here by GUID, so events can be
    // sent about deleted elements.
    const bool known = std::as_const(in.project).Find(g) != nullptr ||
                       std::any_of(in.events.deleted.begin(), in.events.deleted.end(),
                                   [&](const Element& e) { return e.guid == g; });
    if (!known)
        return ("unknown element " + Quoted(w[2]));
    if (in.installed.elementHandler == nullptr)
        return ("the plug-in catches no element events");
    c.host()->SendElementEvent(code, g);
    return "";
}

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
    // Indexes outside 1..INT16_MAX are reported as unknown layers rather than narrowed to int16_t.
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
    // Any error from the host's Undo is reported as nothing to undo.
    return c.host()->Undo() == NoError ? "" : ("nothing to undo");
}

std::string Palette(StepContext& c, const Words& w) {
    if (w.size() != 3 && w.size() != 4)
        return c.Expects();
    int32_t ref = 0, message = 0;
    int64_t param = 0;
    // "*" skips parsing, and the first registered modeless window's refId is used instead. The
    // optional param defaults to 0.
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
    // Only APIERR_BADID counts as a failure; any other result of the message passes.
    return c.host()->SendModelessMessage(ref, message, param) == APIERR_BADID
               ? ("no modeless window " + w[1])
               : "";
}

// story <index>: the user switches the current story.
std::string StoryStep(StepContext& c, const Words& w) {
    if (w.size() != 2)
        return c.Expects();
    int32_t index = 0;
    // The range is that of int16_t, so the cast below keeps the value.
    if (const std::string why = ReadInt32(w[1], -32768, 32767, &index);
        !why.empty() || c.Checking())
        return c.Bad(why);
    HostInternals& in = InternalsOf(*c.host());
    const Story* story = in.project.FindStory(static_cast<int16_t>(index));
    if (story == nullptr)
        return "no story " + w[1] + " in the project";
    in.project.currentStory = story->index;
    in.journal.Log("current story: " + std::to_string(story->index) + " \"" + story->name + "\"");
    return "";
}

// window floor-plan | <database id>: the user brings a window to the front,
// the floor plan or a detail drawing's.
std::string WindowStep(StepContext& c, const Words& w) {
    if (w.size() != 2)
        return c.Expects();
    int32_t id = kFloorPlanDatabaseId;
    if (w[1] != "floor-plan")
        if (const std::string why = ReadInt32(w[1], INT32_MIN, INT32_MAX, &id); !why.empty())
            return c.Bad(why + " or floor-plan");
    if (c.Checking())
        return "";
    HostInternals& in = InternalsOf(*c.host());
    // Any id except the floor plan's must name a detail database in the project; the log line
    // below looks that database up again for its name.
    if (id != kFloorPlanDatabaseId && in.project.FindDatabase(id) == nullptr)
        return "no detail database " + w[1] + " in the project";
    in.project.currentDatabase = id;
    in.journal.Log("current database: " + (id == kFloorPlanDatabaseId
                                               ? std::string("floor plan")
                                               : "detail " + std::to_string(id) + " \"" +
                                                     in.project.FindDatabase(id)->name + "\""));
    return "";
}

// name <label> ...: labels what the last step created, in creation order.
std::string Name(StepContext& c, const Words& w) {
    if (w.size() < 2)
        return c.Expects();
    for (std::size_t i = 1; i < w.size(); ++i) {
        // A label may not start with '{', so that it can never be taken for GUID text, and may not
        // repeat within the same step.
        if (w[i].empty() || w[i].front() == '{')
            return c.Bad("a label is a word that is no GUID, not " + Quoted(w[i]));
        if (std::find(w.begin() + 1, w.begin() + static_cast<long>(i), w[i]) !=
            w.begin() + static_cast<long>(i))
            return c.Bad(Quoted(w[i]) + " given twice");
    }
    if (c.Checking())
        return "";
    HostInternals& in = InternalsOf(*c.host());
    // Labels go to the first elements of lastCreated in creation order. Fewer labels than created
    // elements are allowed. Example: after a step created three elements, "name a b" labels the
    // first two.
    if (w.size() - 1 > c.lastCreated.size())
        return "the last step created " + std::to_string(c.lastCreated.size()) + " element(s); " +
               std::to_string(w.size() - 1) + " names given";
    for (std::size_t i = 1; i < w.size(); ++i) {
        const Element* other = std::as_const(in.project).FindLabel(w[i]);
        // Giving an element the label it already has passes. All checks finish before any label is
        // set, so a failing name step labels nothing.
        if (other != nullptr && other->guid != c.lastCreated[i - 1])
            return "the label " + Quoted(w[i]) + " names another element";
    }
    for (std::size_t i = 1; i < w.size(); ++i) {
        Element* e = in.project.Find(c.lastCreated[i - 1]);
        e->label = w[i];
        in.journal.Log("named " + GuidToString(e->guid) + " " + w[i]);
    }
    return "";
}

} // namespace

// Function-local static: the table is built on first use and the same vector is returned
// afterwards.
const std::vector<StepForm>& UserSteps() {
    static const std::vector<StepForm> steps = {
        {"select", "<el> ... | none", &Select},
        {"menu", "<menuResId> <item>", &Menu},
        {"event", "<code|changed|edited|deleted> <el>", &Event},
        {"layer", "<n> locked|unlocked|hidden|shown", &LayerStep},
        {"undo", "no words", &Undo},
        {"name", "<label> ... (for each element the last step created)", &Name},
        {"story", "<index>", &StoryStep},
        {"window", "floor-plan | <database id>", &WindowStep},
        {"palette", "<refId|*> <message> [param]", &Palette},
    };
    return steps;
}

} // namespace hostsim
