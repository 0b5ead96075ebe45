#include "UserEdit.h"

#include <algorithm>
#include <stdexcept>

namespace hostsim {

namespace {

// One undo step of the user's: open while it lives, so that the plug-in's
// changes in the notification belong to it.
class UserStep {
  public:
    UserStep(HostInternals& in, const std::string& name) : in_(in) {
        UndoStep step;
        step.name = name;
        in_.journal.undoSteps.push_back(step);
        index_ = in_.journal.undoSteps.size() - 1;
        in_.undoSnapshots.push_back(in_.project.model());
        in_.undoStepOf.push_back(index_);
        in_.journal.Log("user step \"" + name + "\" begins");
        ++in_.commandDepth;
    }
    ~UserStep() {
        --in_.commandDepth;
        const UndoStep& s = in_.journal.undoSteps[index_];
        in_.journal.Log("user step \"" + s.name + "\" ends with " +
                        std::to_string(s.changes.size()) + " changes");
    }
    UserStep(const UserStep&) = delete;
    UserStep& operator=(const UserStep&) = delete;

  private:
    HostInternals& in_;
    std::size_t index_ = 0;
};

std::string LockedLayer(const HostInternals& in, const Element& e) {
    const Layer* l = in.project.FindLayer(e.layer);
    return l != nullptr && l->locked ? LabelOrGuid(e) + " lies on locked layer " +
                                           std::to_string(e.layer) + "; the user cannot edit it"
                                     : "";
}

bool Notifies(const HostInternals& in, const API_Guid& guid) {
    return in.elementHandler != nullptr && in.project.IsObserved(guid);
}

} // namespace

std::string UserEdit(HostInternals& in, const API_Guid& named, const std::string& name,
                     int32_t code, const std::function<std::string(Element&)>& edit) {
    const API_Guid guid = named; // a copy: the element may move while the plug-in reacts
    Element* e = in.project.Find(guid);
    if (e == nullptr)
        return "unknown element " + GuidToString(guid);
    if (const std::string why = LockedLayer(in, *e); !why.empty())
        return why;
    const Element before = *e;
    Element after = before;
    if (const std::string why = edit(after); !why.empty())
        return why;
    // A wall's own outline was the host's joins of the wall as it was, an
    // object's own box its extent as it was: an edit makes them from the
    // element's fields again.
    if (!after.ownOutline.coords.empty()) {
        after.ownOutline = PlanPolygon{};
        in.journal.Log("  " + LabelOrGuid(after) + ": its own outline is made from its fields now");
    }
    if (after.ownBox) {
        after.ownBox.reset();
        in.journal.Log("  " + LabelOrGuid(after) + ": its own box is made from its fields now");
    }
    try {
        RefreshShape(in.project, after);
    } catch (const std::invalid_argument& ex) {
        return "the edit leaves " + LabelOrGuid(before) + " without a shape: " + ex.what();
    }
    const bool hadUserData = in.project.FindUserData(guid) != nullptr;
    const UserData userData = hadUserData ? *in.project.FindUserData(guid) : UserData{};
    UserStep step(in, name);
    *e = after;
    in.RecordChange(ChangeKind::Changed, after);
    if (Notifies(in, guid))
        in.self->SendElementEvent(code, guid, before, hadUserData ? &userData : nullptr);
    return "";
}

std::string UserDelete(HostInternals& in, const API_Guid& named, const std::string& name) {
    const API_Guid guid = named; // a copy: the element is about to go
    const Element* e = in.project.Find(guid);
    if (e == nullptr)
        return "unknown element " + GuidToString(guid);
    if (const std::string why = LockedLayer(in, *e); !why.empty())
        return why;
    UserStep step(in, name);
    Element gone;
    in.project.RemoveElement(guid, &gone);
    auto unselect = [&](std::vector<API_Guid>& sel) {
        sel.erase(std::remove(sel.begin(), sel.end(), guid), sel.end());
    };
    unselect(in.project.selection);
    for (auto& d : in.project.details)
        unselect(d.selection);
    in.deleted.push_back(gone);
    in.RecordChange(ChangeKind::Deleted, gone);
    // Links, user data and observation stay: the handler still reads them.
    if (Notifies(in, guid))
        in.self->SendElementEvent(kEventDeleted, guid, gone, in.project.FindUserData(guid));
    return "";
}

} // namespace hostsim
