// Elements: records, memos, creation, change, deletion, filters, lists and
// the tool commands.
#include "../ParamRecords.h"
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"

#include <algorithm>
#include <cstring>

namespace hostsim {

namespace {

bool LayerLocked(const Project& p, int16_t layer) {
    const Layer* l = p.FindLayer(layer);
    return l != nullptr && l->locked;
}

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
    const Layer* l = p.FindLayer(layer);
    if (l == nullptr || !StoryExists(p, story))
        return APIERR_BADINDEX;
    return l->locked ? APIERR_LOCKEDLAY : NoError;
}

void FillRecord(const Element& e, HostElementRecord* rec) {
    std::memset(rec, 0, sizeof *rec);
    rec->header.typeID = e.type;
    rec->header.guid = e.guid;
    rec->header.layer = e.layer;
    rec->header.floorInd = e.story;
    if (e.type == API_ObjectID)
        rec->object = e.object;
}

GSErrCode GetElement(HostToken token, HostElementRecord* elem) {
    ServiceCall call("GetElement", token);
    if (!call.Ok())
        return call.Answer();
    if (elem == nullptr)
        return APIERR_BADPARS;
    const Element* e = call.In().project.Find(elem->header.guid);
    if (e == nullptr)
        return APIERR_BADID;
    FillRecord(*e, elem);
    return NoError;
}

GSErrCode GetElementMemo(HostToken token, const API_Guid* guid, HostElementMemo* memo,
                         uint64_t mask) {
    ServiceCall call("GetElementMemo", token);
    if (!call.Ok())
        return call.Answer();
    if (guid == nullptr || memo == nullptr)
        return APIERR_BADPARS;
    HostInternals& in = call.In();
    return Guarded([&]() -> GSErrCode {
        const Element* e = in.project.Find(*guid);
        if (e == nullptr)
            return APIERR_BADID;
        if (memo->coords || memo->pends || memo->parcs || memo->params)
            in.Misuse("GetElementMemo: memo not cleared before the call");
        std::memset(memo, 0, sizeof *memo);
        if (e->type == API_ObjectID && (mask & APIMemoMask_AddPars)) {
            const int id = in.handles.NewMemo("GetElementMemo " + in.Label(*guid));
            memo->params = MakeParamsHandle(in, e->params, id);
            if (memo->params == nullptr)
                return APIERR_MEMFULL;
        }
        return NoError;
    });
}

GSErrCode DisposeMemo(HostElementMemo* memo) {
    ServiceCall call("DisposeMemo");
    if (!call.Ok())
        return call.Answer();
    if (memo == nullptr)
        return APIERR_BADPARS;
    HostInternals& in = call.In();
    GSHandle plain[] = {memo->coords,      memo->pends,       memo->parcs,      memo->reserved[0],
                        memo->reserved[1], memo->reserved[2], memo->reserved[3]};
    for (GSHandle h : plain) {
        if (h == nullptr)
            continue;
        if (!in.handles.DisposeMemoPart(h))
            in.Misuse("DisposeMemo: not a live handle");
    }
    DisposeParamsHandle(in, memo->params);
    std::memset(memo, 0, sizeof *memo);
    return NoError;
}

GSErrCode CreateElement(HostToken token, HostElementRecord* elem, const HostElementMemo* memo) {
    ServiceCall call("CreateElement", token);
    if (!call.Ok())
        return call.Answer();
    if (elem == nullptr)
        return APIERR_BADPARS;
    HostInternals& in = call.In();
    return Guarded([&]() -> GSErrCode {
        Project& p = in.project;
        if (const GSErrCode err = CheckPlacement(p, elem->header.layer, elem->header.floorInd))
            return err;
        Element e;
        e.type = elem->header.typeID;
        e.layer = elem->header.layer;
        e.story = elem->header.floorInd;
        if (e.type == API_ObjectID) {
            const LibPart* part = p.FindPartByIndex(elem->object.libInd);
            if (part == nullptr || !p.IsAvailable(*part))
                return APIERR_BADID;
            e.object = elem->object;
            e.params = part->defaults;
            if (memo != nullptr && memo->params != nullptr) {
                std::string why;
                if (!ReadParamsHandle(in.handles, memo->params, &e.params, &why)) {
                    in.Misuse("CreateElement: " + why);
                    return APIERR_BADPARS;
                }
            }
        }
        e.guid = p.NewGuid();
        p.elements.push_back(e);
        elem->header.guid = e.guid;
        in.RecordChange(ChangeKind::Created, e);
        return NoError;
    });
}

GSErrCode ChangeElement(HostToken token, const API_Guid* guid, const HostElementRecord* elem,
                        const HostElementMemo* memo, uint64_t memoMask) {
    ServiceCall call("ChangeElement", token);
    if (!call.Ok())
        return call.Answer();
    if (guid == nullptr)
        return APIERR_BADPARS;
    HostInternals& in = call.In();
    return Guarded([&]() -> GSErrCode {
        Project& p = in.project;
        Element* e = p.Find(*guid);
        if (e == nullptr)
            return APIERR_BADID;
        if (LayerLocked(p, e->layer))
            return APIERR_LOCKEDLAY;
        Element changed = *e;
        if (elem != nullptr) {
            if (elem->header.typeID != e->type)
                return APIERR_BADPARS;
            if (const GSErrCode err = CheckPlacement(p, elem->header.layer, elem->header.floorInd))
                return err;
            changed.layer = elem->header.layer;
            changed.story = elem->header.floorInd;
            if (e->type == API_ObjectID) {
                const LibPart* part = p.FindPartByIndex(elem->object.libInd);
                if (part == nullptr)
                    return APIERR_BADID;
                changed.object = elem->object;
            }
        }
        if (memo != nullptr && memo->params != nullptr && (memoMask & APIMemoMask_AddPars) &&
            e->type == API_ObjectID) {
            std::string why;
            if (!ReadParamsHandle(in.handles, memo->params, &changed.params, &why)) {
                in.Misuse("ChangeElement: " + why);
                return APIERR_BADPARS;
            }
        }
        *e = std::move(changed);
        in.RecordChange(ChangeKind::Changed, *e);
        return NoError;
    });
}

GSErrCode DeleteElements(HostToken token, const API_Guid* guids, int32_t count) {
    ServiceCall call("DeleteElements", token);
    if (!call.Ok())
        return call.Answer();
    if (count < 0 || (count > 0 && guids == nullptr))
        return APIERR_BADPARS;
    HostInternals& in = call.In();
    return Guarded([&]() -> GSErrCode {
        Project& p = in.project;
        for (int32_t i = 0; i < count; ++i) {
            const Element* e = p.Find(guids[i]);
            if (e == nullptr)
                return APIERR_BADID;
            if (LayerLocked(p, e->layer))
                return APIERR_LOCKEDLAY;
        }
        for (int32_t i = 0; i < count; ++i) {
            auto it = std::find_if(p.elements.begin(), p.elements.end(),
                                   [&](const Element& e) { return e.guid == guids[i]; });
            if (it == p.elements.end())
                continue; // listed twice
            Element gone = *it;
            p.elements.erase(it);
            p.selection.erase(std::remove(p.selection.begin(), p.selection.end(), gone.guid),
                              p.selection.end());
            in.deleted.push_back(gone);
            in.RecordChange(ChangeKind::Deleted, gone);
        }
        return NoError;
    });
}

bool ElementFilter(HostToken token, const API_Guid* guid, int32_t filterBits) {
    ServiceCall call("ElementFilter", token);
    if (!call.Ok() || guid == nullptr)
        return false;
    const Element* e = call.In().project.Find(*guid);
    if (e == nullptr)
        return false;
    if ((filterBits & 2) && !LayerShown(call.In().project, e->layer))
        return false;
    return true;
}

GSErrCode GetElementList(HostToken token, API_ElemTypeID type, GSHandle* guids, int32_t filterBits,
                         int32_t) {
    ServiceCall call("GetElementList", token);
    if (!call.Ok())
        return call.Answer();
    if (guids == nullptr)
        return APIERR_BADPARS;
    HostInternals& in = call.In();
    std::vector<API_Guid> list;
    for (const auto& e : in.project.elements)
        if (e.type == type && (!(filterBits & 2) || LayerShown(in.project, e.layer)))
            list.push_back(e.guid);
    GSHandle h =
        in.handles.New(static_cast<int64_t>(list.size() * sizeof(API_Guid)), "GetElementList");
    if (h == nullptr)
        return APIERR_MEMFULL;
    if (!list.empty())
        std::memcpy(*h, list.data(), list.size() * sizeof(API_Guid));
    *guids = h;
    return NoError;
}

GSErrCode ElementTool(HostToken token, const API_Guid* guids, int32_t count, GSType command) {
    ServiceCall call("ElementTool", token, command);
    if (!call.Ok())
        return call.Answer();
    if (count < 0 || (count > 0 && guids == nullptr))
        return APIERR_BADPARS;
    HostInternals& in = call.In();
    if (command == FourCC("SUSP")) {
        in.project.suspendGroups = !in.project.suspendGroups;
        in.journal.suspendToggles.push_back(in.project.suspendGroups);
        in.journal.Log(std::string("suspend groups ") + (in.project.suspendGroups ? "on" : "off"));
        return NoError;
    }
    in.journal.Log("ElementTool: unknown command " + CodeName(command));
    return APIERR_BADID;
}

} // namespace

void FillElementServices(HostNamedServices& t) {
    t.GetElement = &GetElement;
    t.GetElementMemo = &GetElementMemo;
    t.DisposeMemo = &DisposeMemo;
    t.CreateElement = &CreateElement;
    t.ChangeElement = &ChangeElement;
    t.DeleteElements = &DeleteElements;
    t.ElementFilter = &ElementFilter;
    t.GetElementList = &GetElementList;
    t.ElementTool = &ElementTool;
}

} // namespace hostsim
