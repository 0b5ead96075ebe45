// Elements: records, memos, creation, change, deletion, filters, lists and
// the tool commands.
#include "../MaskedCopy.h"
#include "../MemoPolygon.h"
#include "../ParamRecords.h"
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"
#include "ElementRecords.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace hostsim {

namespace {

// An unknown layer counts as not locked.
bool LayerLocked(const Project& p, int16_t layer) {
    const Layer* l = p.FindLayer(layer);
    return l != nullptr && l->locked;
}

// An unknown layer counts as not shown.
bool LayerShown(const Project& p, int16_t layer) {
    const Layer* l = p.FindLayer(layer);
    return l != nullptr && !l->hidden;
}

bool StoryExists(const Project& p, int16_t story) {
    for (const auto& s : p.stories)
        if (s.index == story)
            return true;
    return false;
}

// Whether a record may place an element on this layer and story.
GSErrCode CheckPlacement(const Project& p, int16_t layer, int16_t story) {
    // An unknown layer or story gives BADINDEX before the lock is looked at; only a known, locked
    // layer gives LOCKEDLAY.
    const Layer* l = p.FindLayer(layer);
    if (l == nullptr || !StoryExists(p, story))
        return APIERR_BADINDEX;
    return l->locked ? APIERR_LOCKEDLAY : NoError;
}

void FillRecord(const Element& e, HostElementRecord* rec) {
    // The whole record is zeroed first, so padding and any field not copied below read as 0. Every
    // kind's struct is copied whatever the element's type.
    std::memset(rec, 0, sizeof *rec);
    rec->header.typeID = e.type;
    rec->header.guid = e.guid;
    rec->header.layer = e.layer;
    rec->header.floorInd = e.story;
    rec->header.groupGuid = e.group;
    rec->object = e.object;
    rec->wall = e.wall;
    rec->slab = e.slab;
    rec->roof = e.roof;
    rec->skylight = e.skylight;
    rec->beam = e.beam;
    rec->column = e.column;
    rec->detail = e.detail;
}

// The record fields of rec, as far as the element keeps them.
void TakeRecord(const HostElementRecord& rec, Element* e) {
    // The type and GUID are never taken, so an element keeps its identity through any record.
    e->layer = rec.header.layer;
    e->story = rec.header.floorInd;
    e->group = rec.header.groupGuid;
    e->object = rec.object;
    e->wall = rec.wall;
    e->slab = rec.slab;
    e->roof = rec.roof;
    e->skylight = rec.skylight;
    e->beam = rec.beam;
    e->column = rec.column;
    e->detail = rec.detail;
}

// The element's record with the bytes of elem that mask sets (every byte
// without a mask); type and GUID stay the element's.
HostElementRecord MergeRecord(const Element& e, const HostElementRecord& elem,
                              const HostElementRecord* mask) {
    // Starts from the element's own record, so bytes the mask leaves clear keep their current
    // values. A null mask takes all of elem.
    HostElementRecord merged;
    FillRecord(e, &merged);
    if (mask == nullptr) {
        merged = elem;
    } else {
        CopyMaskedBytes(reinterpret_cast<unsigned char*>(&merged),
                        reinterpret_cast<const unsigned char*>(&elem),
                        reinterpret_cast<const unsigned char*>(mask), sizeof merged);
    }
    // Type and GUID are put back after the merge, whatever elem or the mask held.
    merged.header.typeID = e.type;
    merged.header.guid = e.guid;
    return merged;
}

bool MaskSetsType(const HostElementRecord* mask) {
    if (mask == nullptr)
        return true;
    // Any nonzero byte of the mask's typeID counts as setting the type; a null mask sets
    // everything.
    const auto* m = reinterpret_cast<const unsigned char*>(&mask->header.typeID);
    for (std::size_t i = 0; i < sizeof mask->header.typeID; ++i)
        if (m[i] != 0)
            return true;
    return false;
}

// Remakes the element's shape; a record that makes none is the plug-in's fault.
bool Reshape(HostInternals& in, const std::string& service, const Model& m, Element& e) {
    try {
        // Only invalid_argument is turned into misuse and false; any other exception from
        // RefreshShape passes on to the caller.
        RefreshShape(m, e);
        return true;
    } catch (const std::invalid_argument& ex) {
        in.Misuse(service + ": " + ex.what());
        return false;
    }
}

// Changes one element from the record (under the mask) and the memo parts in
// memoMask. Writes nothing unless every part is sound.
GSErrCode ChangeOne(HostInternals& in, const std::string& service, const API_Guid& guid,
                    const HostElementRecord* elem, const HostElementRecord* mask,
                    const HostElementMemo* memo, uint64_t memoMask) {
    Project& p = in.project;
    std::size_t pos = 0;
    ElementList* list = p.ListOf(guid, &pos);
    // Only an element of the current element list can be changed. A GUID found in another list
    // gives BADID, as does an unknown one.
    if (list == nullptr || list != &p.CurrentElements())
        return APIERR_BADID;
    // Read without writing: the change is made on a copy and put in place
    // of the element, which an undo step may still hold.
    const Element* e = &std::as_const(*list)[pos];
    if (LayerLocked(p, e->layer))
        return APIERR_LOCKEDLAY;
    // Every check and memo read below writes only this copy, so any failure leaves the stored
    // element untouched.
    Element changed = *e;
    if (elem != nullptr) {
        // A differing type is refused only when the mask covers the type. A mask with zero typeID
        // bytes lets it pass, and MergeRecord restores the element's type anyway.
        if (MaskSetsType(mask) && elem->header.typeID != e->type)
            return APIERR_BADPARS;
        const HostElementRecord merged = MergeRecord(*e, *elem, mask);
        // Placement is checked on the merged layer and story, so moving onto a locked or unknown
        // layer is refused too.
        if (const GSErrCode err = CheckPlacement(p, merged.header.layer, merged.header.floorInd))
            return err;
        // An object's merged libInd must still name a known part.
        if (e->type == API_ObjectID && p.FindPartByIndex(merged.object.libInd) == nullptr)
            return APIERR_BADID;
        TakeRecord(merged, &changed);
    }
    if (memo != nullptr) {
        std::string why;
        // Each memo part is read only when memoMask asks for it and its handle is present.
        // Parameters apply to objects only; the polygon applies to elements that have one, walls
        // excepted.
        if ((memoMask & APIMemoMask_AddPars) && memo->params != nullptr &&
            e->type == API_ObjectID &&
            !ReadParamsHandle(in.handles, memo->params, &changed.params, &why)) {
            in.Misuse(service + ": " + why);
            return APIERR_BADPARS;
        }
        // A wall's polygon is the host's own, made from its record.
        if ((memoMask & APIMemoMask_Polygon) && memo->coords != nullptr && e->HasPolygon() &&
            e->type != API_WallID &&
            !ReadPolygonHandles(in.handles, *memo, &changed.polygon, &why)) {
            in.Misuse(service + ": " + why);
            return APIERR_BADPARS;
        }
        if ((memoMask & APIMemoMask_ElemInfoString) && memo->elemInfoString != nullptr &&
            !ReadInfoTextHandle(in.handles, memo->elemInfoString, &changed.infoText, &why)) {
            in.Misuse(service + ": " + why);
            return APIERR_BADPARS;
        }
    }
    // The shape is rebuilt and the object reevaluated before the copy replaces the stored element.
    // The change is then recorded with the element as now stored.
    if (!Reshape(in, service, p, changed))
        return APIERR_BADPARS;
    ReevaluateObject(in, changed);
    list->Replace(pos, std::move(changed));
    in.RecordChange(ChangeKind::Changed, std::as_const(*list)[pos]);
    return NoError;
}

// The memo parts a memo holds, as a memo mask.
uint64_t PartsHeld(const HostElementMemo* memo) {
    // Builds a memo mask from the handles the memo holds; ChangeElements uses it as the mask of
    // memo parts to read.
    if (memo == nullptr)
        return 0;
    uint64_t mask = 0;
    if (memo->coords != nullptr)
        mask |= APIMemoMask_Polygon;
    if (memo->params != nullptr)
        mask |= APIMemoMask_AddPars;
    if (memo->elemInfoString != nullptr)
        mask |= APIMemoMask_ElemInfoString;
    return mask;
}

void DisposeMemoHandles(HostInternals& in, HostElementMemo* memo) {
    GSHandle plain[] = {memo->coords,         memo->pends,       memo->parcs,
                        memo->elemInfoString, memo->reserved[0], memo->reserved[1],
                        memo->reserved[2]};
    // Null handles are skipped. A handle the registry does not know is reported as misuse, and the
    // loop goes on with the others.
    for (GSHandle h : plain) {
        if (h == nullptr)
            continue;
        if (!in.handles.DisposeMemoPart(h))
            in.Misuse("DisposeMemo: not a live handle");
    }
    DisposeParamsHandle(in, memo->params);
    // The memo ends all zeroes, so none of its handle fields point to disposed handles.
    std::memset(memo, 0, sizeof *memo);
}

GSErrCode GetElement(HostToken token, HostElementRecord* elem) {
    return Serve<&HostNamedServices::GetElement>(token, [&](HostInternals& in) -> GSErrCode {
        if (elem == nullptr)
            return APIERR_BADPARS;
        // Only the current element list is searched; the GUID comes from the caller's record
        // header.
        const Element* e = std::as_const(in.project).FindCurrent(elem->header.guid);
        if (e == nullptr)
            return APIERR_BADID;
        FillRecord(*e, elem);
        return NoError;
    });
}

GSErrCode GetElementMemo(HostToken token, const API_Guid* guid, HostElementMemo* memo,
                         uint64_t mask) {
    return Serve<&HostNamedServices::GetElementMemo>(token, [&](HostInternals& in) -> GSErrCode {
        if (guid == nullptr || memo == nullptr)
            return APIERR_BADPARS;
        const Element* e = std::as_const(in.project).FindCurrent(*guid);
        if (e == nullptr)
            return APIERR_BADID;
        // Leftover handles are reported, then FillElementMemo clears the memo anyway.
        if (memo->coords || memo->pends || memo->parcs || memo->params)
            in.Misuse("GetElementMemo: memo not cleared before the call");
        return FillElementMemo(in, *e, memo, mask, "GetElementMemo");
    });
}

} // namespace

GSErrCode FillElementMemo(HostInternals& in, const Element& element, HostElementMemo* memo,
                          uint64_t mask, const std::string& service) {
    const Element* e = &element;
    // The memo is cleared even when nothing is asked for. In that case the call returns NoError
    // with an empty memo and creates no memo entry.
    std::memset(memo, 0, sizeof *memo);
    // Parameters are made only for objects and the polygon only for elements that have one. The
    // info string is made whenever it is asked for.
    const bool params = e->type == API_ObjectID && (mask & APIMemoMask_AddPars);
    const bool polygon = e->HasPolygon() && (mask & APIMemoMask_Polygon);
    const bool info = (mask & APIMemoMask_ElemInfoString) != 0;
    if (!params && !polygon && !info)
        return NoError;
    // Every handle made below is counted under this one memo, labelled with the service and the
    // element's label or GUID.
    const int id = in.handles.NewMemo(service + " " + LabelOrGuid(*e));
    bool ok = true;
    if (params) {
        memo->params = MakeParamsHandle(in, e->params, id);
        ok = memo->params != nullptr;
    }
    if (ok && polygon)
        ok = MakePolygonHandles(in, e->polygon, id, memo);
    if (ok && info) {
        memo->elemInfoString = MakeInfoTextHandle(in, e->infoText, id);
        ok = memo->elemInfoString != nullptr;
    }
    // Making stops at the first failure. What was already made is disposed and the memo zeroed
    // before MEMFULL is returned.
    if (!ok) {
        DisposeMemoHandles(in, memo);
        return APIERR_MEMFULL;
    }
    return NoError;
}

GSErrCode NewGuidHandle(HostInternals& in, const std::vector<API_Guid>& list, const char* origin,
                        GSHandle* out) {
    // An empty list makes a zero-size handle, and the copy is then skipped.
    GSHandle h = in.handles.New(static_cast<int64_t>(list.size() * sizeof(API_Guid)), origin);
    if (h == nullptr)
        return APIERR_MEMFULL;
    if (!list.empty())
        std::memcpy(*h, list.data(), list.size() * sizeof(API_Guid));
    *out = h;
    return NoError;
}

void FillElementRecord(const Element& e, HostElementRecord* rec) {
    FillRecord(e, rec);
}

void TakeElementRecord(const HostElementRecord& rec, const HostElementRecord* mask, Element* e) {
    // A null mask therefore takes every field, and type and GUID always stay the element's.
    TakeRecord(MergeRecord(*e, rec, mask), e);
}

namespace {

GSErrCode DisposeMemo(HostElementMemo* memo) {
    return ServeUntokened<&HostNamedServices::DisposeMemo>([&](HostInternals& in) -> GSErrCode {
        if (memo == nullptr)
            return APIERR_BADPARS;
        DisposeMemoHandles(in, memo);
        return NoError;
    });
}

GSErrCode CreateElement(HostToken token, HostElementRecord* elem, const HostElementMemo* memo) {
    return Serve<&HostNamedServices::CreateElement>(token, [&](HostInternals& in) -> GSErrCode {
        if (elem == nullptr)
            return APIERR_BADPARS;
        Project& p = in.project;
        // The caller's layer and story are checked before anything is read, so a locked layer
        // refuses creation outright.
        if (const GSErrCode err = CheckPlacement(p, elem->header.layer, elem->header.floorInd))
            return err;
        Element e;
        e.type = elem->header.typeID;
        TakeRecord(*elem, &e);
        std::string why;
        if (e.type == API_ObjectID) {
            // An object needs a known part that the project reports available. Its parameters
            // start from the part's defaults and are then overwritten by the memo's parameters
            // when given.
            const LibPart* part = p.FindPartByIndex(elem->object.libInd);
            if (part == nullptr || !p.IsAvailable(*part))
                return APIERR_BADID;
            e.params = part->defaults;
            if (memo != nullptr && memo->params != nullptr &&
                !ReadParamsHandle(in.handles, memo->params, &e.params, &why)) {
                in.Misuse("CreateElement: " + why);
                return APIERR_BADPARS;
            }
        }
        // Elements with a polygon, walls excepted, must bring it in the memo; a wall's shape comes
        // from its record.
        if (e.HasPolygon() && e.type != API_WallID) {
            if (memo == nullptr || memo->coords == nullptr) {
                in.Misuse("CreateElement: a " + std::to_string(e.type) +
                          " element needs its polygon in the memo");
                return APIERR_BADPARS;
            }
            if (!ReadPolygonHandles(in.handles, *memo, &e.polygon, &why)) {
                in.Misuse("CreateElement: " + why);
                return APIERR_BADPARS;
            }
        }
        if (memo != nullptr && memo->elemInfoString != nullptr &&
            !ReadInfoTextHandle(in.handles, memo->elemInfoString, &e.infoText, &why)) {
            in.Misuse("CreateElement: " + why);
            return APIERR_BADPARS;
        }
        if (!Reshape(in, "CreateElement", p, e))
            return APIERR_BADPARS;
        // A GUID is taken only after every check passed. It is written back into the caller's
        // header after the element is stored.
        e.guid = p.NewGuid();
        ReevaluateObject(in, e);
        p.CurrentElements().push_back(e);
        elem->header.guid = e.guid;
        in.RecordChange(ChangeKind::Created, e);
        return NoError;
    });
}

GSErrCode ChangeElement(HostToken token, const API_Guid* guid, const HostElementRecord* elem,
                        const HostElementRecord* mask, const HostElementMemo* memo,
                        uint64_t memoMask) {
    return Serve<&HostNamedServices::ChangeElement>(token, [&](HostInternals& in) -> GSErrCode {
        if (guid == nullptr)
            return APIERR_BADPARS;
        return ChangeOne(in, "ChangeElement", *guid, elem, mask, memo, memoMask);
    });
}

GSErrCode ChangeElements(HostToken token, const API_Guid* guids, int32_t count,
                         const HostElementRecord* elem, const HostElementMemo* memo,
                         const HostElementRecord* mask) {
    return Serve<&HostNamedServices::ChangeElements>(token, [&](HostInternals& in) -> GSErrCode {
        // A count of 0 with null guids is accepted and changes nothing.
        if (count < 0 || (count > 0 && guids == nullptr))
            return APIERR_BADPARS;
        // An all-zero mask, used when none is given, keeps every record byte as it is. Only the
        // memo parts the memo actually holds then change.
        HostElementRecord none{};
        for (int32_t i = 0; i < count; ++i) {
            // Stops at the first failing GUID; elements changed before it stay changed.
            const GSErrCode err = ChangeOne(in, "ChangeElements", guids[i], elem,
                                            mask != nullptr ? mask : &none, memo, PartsHeld(memo));
            if (err != NoError)
                return err;
        }
        return NoError;
    });
}

GSErrCode DeleteElements(HostToken token, const API_Guid* guids, int32_t count) {
    return Serve<&HostNamedServices::DeleteElements>(token, [&](HostInternals& in) -> GSErrCode {
        if (count < 0 || (count > 0 && guids == nullptr))
            return APIERR_BADPARS;
        Project& p = in.project;
        // Every GUID is checked before any is removed, so one unknown GUID or locked layer deletes
        // nothing.
        for (int32_t i = 0; i < count; ++i) {
            const Element* e = std::as_const(p).FindCurrent(guids[i]);
            if (e == nullptr)
                return APIERR_BADID;
            if (LayerLocked(p, e->layer))
                return APIERR_LOCKEDLAY;
        }
        for (int32_t i = 0; i < count; ++i) {
            Element gone;
            // RemoveElement fails for a GUID already removed earlier in this call.
            if (!p.RemoveElement(guids[i], &gone))
                continue; // listed twice
            // Links, user data and observation stay: the delete event still
            // reads them.
            auto& sel = p.CurrentSelection();
            // The deleted element is also dropped from the current selection, then queued for the
            // delete event and recorded.
            sel.erase(std::remove(sel.begin(), sel.end(), gone.guid), sel.end());
            in.events.deleted.push_back(gone);
            in.RecordChange(ChangeKind::Deleted, gone);
        }
        return NoError;
    });
}

bool ElementFilter(HostToken token, const API_Guid* guid, int32_t filterBits) {
    return ServeValue<&HostNamedServices::ElementFilter>(token, false, [&](HostInternals& in) {
        if (guid == nullptr)
            return false;
        // An unknown GUID, or one outside the current elements, fails every filter.
        const Element* e = std::as_const(in.project).FindCurrent(*guid);
        if (e == nullptr)
            return false;
        // Bit 2 requires a shown layer and bit 4 the current story; other bits are ignored. E.g.
        // filterBits 6 needs both.
        if ((filterBits & 2) && !LayerShown(in.project, e->layer))
            return false;
        if ((filterBits & 4) && e->story != in.project.currentStory)
            return false;
        return true;
    });
}

GSErrCode GetElementList(HostToken token, API_ElemTypeID type, GSHandle* guids, int32_t filterBits,
                         int32_t) {
    return Serve<&HostNamedServices::GetElementList>(token, [&](HostInternals& in) -> GSErrCode {
        if (guids == nullptr)
            return APIERR_BADPARS;
        std::vector<API_Guid> list;
        // Filter bit 4 keeps the floor plan's current story; details have none.
        const bool storyOnly =
            (filterBits & 4) && in.project.currentDatabase == kFloorPlanDatabaseId;
        for (const auto& e : std::as_const(in.project).CurrentElements())
            if (e.type == type && (!(filterBits & 2) || LayerShown(in.project, e.layer)) &&
                (!storyOnly || e.story == in.project.currentStory))
                list.push_back(e.guid);
        // GUIDs come in the order of the current element list.
        return NewGuidHandle(in, list, "GetElementList", guids);
    });
}

GSErrCode ElementTool(HostToken token, const API_Guid* guids, int32_t count, GSType command) {
    return Serve<&HostNamedServices::ElementTool>(
        token, command, [&](HostInternals& in) -> GSErrCode {
            if (count < 0 || (count > 0 && guids == nullptr))
                return APIERR_BADPARS;
            // SUSP is the only command. It flips the suspend-groups flag and journals the new
            // state. The GUIDs are validated but not used.
            if (command == FourCC("SUSP")) {
                in.project.suspendGroups = !in.project.suspendGroups;
                in.journal.suspendToggles.push_back(in.project.suspendGroups);
                in.journal.Log(std::string("suspend groups ") +
                               (in.project.suspendGroups ? "on" : "off"));
                return NoError;
            }
            in.journal.Log("ElementTool: unknown command " + CodeName(command));
            return APIERR_BADID;
        });
}

} // namespace

ServiceRows ElementServices() {
    return {
        Row<&HostNamedServices::GetElement, &GetElement>("GetElement"),
        Row<&HostNamedServices::GetElementMemo, &GetElementMemo>("GetElementMemo"),
        Row<&HostNamedServices::DisposeMemo, &DisposeMemo>("DisposeMemo"),
        Row<&HostNamedServices::CreateElement, &CreateElement>("CreateElement"),
        Row<&HostNamedServices::ChangeElement, &ChangeElement>("ChangeElement"),
        Row<&HostNamedServices::DeleteElements, &DeleteElements>("DeleteElements"),
        Row<&HostNamedServices::ElementFilter, &ElementFilter>("ElementFilter"),
        Row<&HostNamedServices::GetElementList, &GetElementList>("GetElementList"),
        Row<&HostNamedServices::ElementTool, &ElementTool>("ElementTool", {"SUSP"}),
        Row<&HostNamedServices::ChangeElements, &ChangeElements>("ChangeElements"),
    };
}

} // namespace hostsim
