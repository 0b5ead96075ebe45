// Links between elements, observation, the state before a change inside an
// element notification, connected elements and user data.
#include "../ServiceCall.h"
#include "../Services.h"
#include "ElementRecords.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace hostsim {

namespace {

// An element of the model, or one deleted in this project (its delete event
// still reads its links and user data).
const Element* KnownElement(HostInternals& in, const API_Guid& guid) {
    // The live model is searched first, so an element that is both in the model and in the deleted
    // list resolves to the live one.
    if (const Element* e = std::as_const(in.project).Find(guid))
        return e;
    // The returned pointer points into the events' deleted list and stays valid only while that
    // list is not changed.
    for (const auto& d : in.events.deleted)
        if (d.guid == guid)
            return &d;
    return nullptr;
}

// The element, or null after noting the misuse.
const Element* NeedElement(HostInternals& in, const char* service, const API_Guid* guid) {
    // A null GUID is noted as misuse too, with "(null)" in the message, and is treated the same as
    // an unknown element.
    const Element* e = guid == nullptr ? nullptr : KnownElement(in, *guid);
    if (e == nullptr)
        in.Misuse(std::string(service) + ": unknown element " +
                  (guid == nullptr ? std::string("(null)") : GuidToString(*guid)));
    return e;
}

// A new handle holding the user data's bytes, into the record.
GSErrCode FillUserData(HostInternals& in, const UserData& u, const char* origin,
                       API_ElementUserData* out) {
    // The handle is exactly the size of the data. Empty user data still gets a zero-size handle,
    // and memcpy is skipped because data() may then be null.
    GSHandle h = in.handles.New(static_cast<int64_t>(u.bytes.size()), origin);
    if (h == nullptr)
        return APIERR_MEMFULL;
    if (!u.bytes.empty())
        std::memcpy(*h, u.bytes.data(), u.bytes.size());
    // The record's fields are written only after the handle exists. When the allocation fails, out
    // is left as it was.
    out->versionWord = u.version;
    // The byte count is narrowed to int32_t for the record's dataSize field.
    out->dataSize = static_cast<int32_t>(u.bytes.size());
    out->dataHdl = h;
    return NoError;
}

// Both ends may be deleted elements known to this project. The unknown-element check runs first,
// so an unknown GUID linked to itself reports APIERR_BADID, not APIERR_BADPARS. The last argument
// is ignored.
GSErrCode LinkElements(HostToken token, const API_Guid* from, const API_Guid* to, int32_t) {
    return Serve<&HostNamedServices::LinkElements>(token, [&](HostInternals& in) -> GSErrCode {
        if (NeedElement(in, "LinkElements", from) == nullptr ||
            NeedElement(in, "LinkElements", to) == nullptr)
            return APIERR_BADID;
        if (*from == *to) {
            in.Misuse("LinkElements: " + in.Label(*from) + " linked to itself");
            return APIERR_BADPARS;
        }
        in.project.AddLink(*from, *to);
        // UndoMark is appended to the log line, as it is for the other model changes in this file.
        in.journal.Log("linked " + in.Label(*from) + " -> " + in.Label(*to) + in.UndoMark());
        return NoError;
    });
}

GSErrCode GetLinkedElements(HostToken token, const API_Guid* from, GSHandle* guids) {
    return Serve<&HostNamedServices::GetLinkedElements>(token, [&](HostInternals& in) -> GSErrCode {
        if (guids == nullptr)
            return APIERR_BADPARS;
        // The source may be a deleted element, because NeedElement accepts those. The targets,
        // however, are filtered against the live model only.
        if (NeedElement(in, "GetLinkedElements", from) == nullptr)
            return APIERR_BADID;
        // Linked elements deleted since are no longer linked.
        std::vector<API_Guid> list = in.project.LinkedTo(*from);
        // For example, with links A->B and A->C where C has since been deleted, the returned
        // handle holds only B.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const API_Guid& g) {
                                      return std::as_const(in.project).Find(g) == nullptr;
                                  }),
                   list.end());
        return NewGuidHandle(in, list, "GetLinkedElements", guids);
    });
}

// The flags argument is ignored. Calling this again for an element that is already observed logs
// nothing new.
GSErrCode AttachElementObserver(HostToken token, const API_Guid* guid, uint32_t) {
    return Serve<&HostNamedServices::AttachElementObserver>(
        token, [&](HostInternals& in) -> GSErrCode {
            if (NeedElement(in, "AttachElementObserver", guid) == nullptr)
                return APIERR_BADID;
            if (!in.project.IsObserved(*guid))
                in.journal.Log("observing " + in.Label(*guid));
            // Observe runs on every call; only the log line depends on whether the element was
            // already observed.
            in.project.Observe(*guid);
            return NoError;
        });
}

GSErrCode GetPreviousElement(HostToken token, HostElementRecord* elem, HostElementMemo* memo,
                             uint64_t mask, API_ElementUserData* userData) {
    return Serve<&HostNamedServices::GetPreviousElement>(
        token, [&](HostInternals& in) -> GSErrCode {
            if (elem == nullptr)
                return APIERR_BADPARS;
            // Without any pending notification there is no "before" state, so APIERR_GENERAL is
            // returned and nothing is written.
            if (in.events.notifications.empty())
                return APIERR_GENERAL;
            // The most recent notification is always used. A null GUID in the record accepts the
            // notified element, and any other GUID must match it.
            const Notification& note = in.events.notifications.back();
            if (elem->header.guid != APINULLGuid && elem->header.guid != note.guid) {
                in.Misuse("GetPreviousElement: " + GuidToString(elem->header.guid) +
                          " is not the notified element " + in.Label(note.guid));
                return APIERR_BADID;
            }
            // A record that is not cleared is only noted, not rejected. Its old handle pointer is
            // then overwritten by the memset below.
            if (userData != nullptr && userData->dataHdl != nullptr)
                in.Misuse("GetPreviousElement: user-data record not cleared before the call");
            // The memo is filled only when a memo and a non-zero mask are both given. It is filled
            // before the record, so a memo error returns with elem still untouched.
            if (memo != nullptr && mask != 0)
                if (const GSErrCode err =
                        FillElementMemo(in, note.before, memo, mask, "GetPreviousElement");
                    err != NoError)
                    return err;
            FillElementRecord(note.before, elem);
            // The user-data record is always zeroed. It is filled only when the element had user
            // data before the change; otherwise it stays zeroed and the call still succeeds.
            if (userData != nullptr) {
                std::memset(userData, 0, sizeof *userData);
                if (note.hadUserData)
                    return FillUserData(in, note.userDataBefore, "GetPreviousElement user data",
                                        userData);
            }
            return NoError;
        });
}

// The two int32_t arguments are ignored. The checks run in order: a null output pointer, then an
// unknown element, then a database other than the null pointer or null GUID.
GSErrCode GetConnectedElements(HostToken token, const API_Guid* guid, API_ElemTypeID type,
                               GSHandle* guids, int32_t, int32_t, const API_Guid* database) {
    return Serve<&HostNamedServices::GetConnectedElements>(
        token, [&](HostInternals& in) -> GSErrCode {
            if (guids == nullptr)
                return APIERR_BADPARS;
            if (NeedElement(in, "GetConnectedElements", guid) == nullptr)
                return APIERR_BADID;
            if (database != nullptr && *database != APINULLGuid) {
                in.Misuse("GetConnectedElements: the database must be null or the null GUID");
                return APIERR_BADPARS;
            }
            // Unlike GetLinkedElements, the connected list is passed on without filtering out
            // deleted elements.
            return NewGuidHandle(in, in.project.ConnectedTo(*guid, type), "GetConnectedElements",
                                 guids);
        });
}

// The target may be a deleted element, because NeedElement accepts those. Its user data is then
// stored through project.SetUserData like any other.
GSErrCode SetElementUserData(HostToken token, const API_Guid* guid,
                             const API_ElementUserData* userData) {
    return Serve<&HostNamedServices::SetElementUserData>(
        token, [&](HostInternals& in) -> GSErrCode {
            if (userData == nullptr)
                return APIERR_BADPARS;
            if (NeedElement(in, "SetElementUserData", guid) == nullptr)
                return APIERR_BADID;
            const GSHandle h = userData->dataHdl;
            // A null handle counts as holding zero bytes. A negative size from the handle table
            // marks a pointer that is not a live handle.
            const int64_t held = h == nullptr ? 0 : in.handles.Size(h);
            if (h != nullptr && held < 0) {
                in.Misuse("SetElementUserData: the data handle is not a live handle");
                return APIERR_BADPARS;
            }
            // A dataSize of 0 means the whole handle. For example, with a 16-byte handle, dataSize
            // 0 stores 16 bytes, 8 stores the first 8, and 20 or -1 is rejected.
            const int64_t size = userData->dataSize == 0 ? held : userData->dataSize;
            if (userData->dataSize < 0 || size > held) {
                in.Misuse("SetElementUserData: a record of " + std::to_string(userData->dataSize) +
                          " bytes is bigger than its handle of " + std::to_string(held));
                return APIERR_BADPARS;
            }
            // The bytes are copied out of the caller's handle, so the caller may later change or
            // dispose of it without affecting the stored data. A null handle with dataSize 0
            // stores empty data.
            std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
            if (size > 0)
                std::memcpy(bytes.data(), *h, bytes.size());
            in.project.SetUserData(*guid, userData->versionWord, std::move(bytes));
            in.journal.Log("user data of " + in.Label(*guid) + ": " + std::to_string(size) +
                           " bytes" + in.UndoMark());
            return NoError;
        });
}

GSErrCode GetElementUserData(HostToken token, const API_Guid* guid, API_ElementUserData* userData) {
    return Serve<&HostNamedServices::GetElementUserData>(
        token, [&](HostInternals& in) -> GSErrCode {
            if (userData == nullptr)
                return APIERR_BADPARS;
            if (NeedElement(in, "GetElementUserData", guid) == nullptr)
                return APIERR_BADID;
            // A record that is not cleared is only noted. It is then zeroed, so its old handle
            // pointer is dropped from the record.
            if (userData->dataHdl != nullptr)
                in.Misuse("GetElementUserData: user-data record not cleared before the call");
            std::memset(userData, 0, sizeof *userData);
            const UserData* u = in.project.FindUserData(*guid);
            // When the element has no user data, APIERR_GENERAL is returned with the record
            // already zeroed.
            if (u == nullptr)
                return APIERR_GENERAL;
            return FillUserData(in, *u, "GetElementUserData", userData);
        });
}

} // namespace

// Service table for links, observation, the state before a change, connected elements and user
// data.
ServiceRows LinkServices() {
    return {
        Row<&HostNamedServices::LinkElements, &LinkElements>("LinkElements"),
        Row<&HostNamedServices::GetLinkedElements, &GetLinkedElements>("GetLinkedElements"),
        Row<&HostNamedServices::AttachElementObserver, &AttachElementObserver>(
            "AttachElementObserver"),
        Row<&HostNamedServices::GetPreviousElement, &GetPreviousElement>("GetPreviousElement"),
        Row<&HostNamedServices::GetConnectedElements, &GetConnectedElements>(
            "GetConnectedElements"),
        Row<&HostNamedServices::SetElementUserData, &SetElementUserData>("SetElementUserData"),
        Row<&HostNamedServices::GetElementUserData, &GetElementUserData>("GetElementUserData"),
    };
}

} // namespace hostsim
