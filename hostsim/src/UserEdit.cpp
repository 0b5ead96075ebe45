#include "UserEdit.h"

#include "UndoStepScope.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace hostsim {

namespace {

std::string LockedLayer(const HostInternals& in, const Element& e) {
    const Layer* l = in.project.FindLayer(e.layer);
    return l != nullptr && l->locked ? LabelOrGuid(e) + " lies on locked layer " +
                                           std::to_string(e.layer) + "; the user cannot edit it"
                                     : "";
}

bool Notifies(const HostInternals& in, const API_Guid& guid) {
    return in.installed.elementHandler != nullptr && in.project.IsObserved(guid);
}

} // namespace

std::string UserEdit(HostInternals& in, const API_Guid& named, const std::string& name,
                     int32_t code, const std::function<std::string(Element&)>& edit) {
    const API_Guid guid = named; // a copy: the element may move while the plug-in reacts
    const Element* e = std::as_const(in.project).Find(guid);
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
    UndoStepScope step(in, "user step", name);
    // Put in place of the element the step now shares with the model it keeps.
    std::size_t pos = 0;
    in.project.ListOf(guid, &pos)->Replace(pos, Element(after));
    in.RecordChange(ChangeKind::Changed, after);
    if (Notifies(in, guid))
        in.self->SendElementEvent(code, guid, before, hadUserData ? &userData : nullptr);
    return "";
}

std::string UserDelete(HostInternals& in, const API_Guid& named, const std::string& name) {
    const API_Guid guid = named; // a copy: the element is about to go
    const Element* e = std::as_const(in.project).Find(guid);
    if (e == nullptr)
        return "unknown element " + GuidToString(guid);
    if (const std::string why = LockedLayer(in, *e); !why.empty())
        return why;
    UndoStepScope step(in, "user step", name);
    Element gone;
    in.project.RemoveElement(guid, &gone);
    auto unselect = [&](std::vector<API_Guid>& sel) {
        sel.erase(std::remove(sel.begin(), sel.end(), guid), sel.end());
    };
    unselect(in.project.selection);
    for (auto& d : in.project.details)
        unselect(d.selection);
    in.events.deleted.push_back(gone);
    in.RecordChange(ChangeKind::Deleted, gone);
    // Links, user data and observation stay: the handler still reads them.
    if (Notifies(in, guid))
        in.self->SendElementEvent(kEventDeleted, guid, gone, in.project.FindUserData(guid));
    return "";
}

} // namespace hostsim
