#include "generation/AssociativeUpdate.h"

#include "RebarionStrings.h"
#include "RfObjectParameters.h"
#include "generation/ElementPlacement.h"
#include "generation/GenerationMessages.h"
#include "generation/ReinforcementPlacement.h"
#include "generation/RoofPlaneConverters.h"
#include "generation/WallPlacement.h"
#include "host/HostCalls.h"
#include "host/HostHandle.h"
#include "host/ResourceStrings.h"

#include <cstring>
#include <exception>

namespace {

// The objects linked to the element; false when the host cannot list them.
bool LinkedObjects(const API_Guid& element, GS::Array<API_Guid>* out) {
    out->Clear();
    HostHandle guids;
    if (HostGetLinkedElements(&element, guids.Out()) != NoError)
        return false;
    // The list is sized once: a size asked again could answer less.
    const int64_t count = guids.Count<API_Guid>();
    if (count < 0)
        return false;
    for (int64_t i = 0; i < count; ++i)
        out->Push(guids.At<API_Guid>(i));
    return true;
}

// Deletes the objects that are set; false when the host refuses.
bool DeleteAll(const GS::Array<API_Guid>& objects) {
    GS::Array<API_Guid> live;
    for (const API_Guid& g : objects)
        if (g != APINULLGuid)
            live.Push(g);
    if (live.IsEmpty())
        return true;
    return HostDeleteElements(&live[0], static_cast<int32_t>(live.GetSize())) == NoError;
}

// The objects left as they were: the user is told once per update.
void ReportLeft(int left) {
    if (left > 0)
        ReportCount(Msg::kObjectsLeft, left);
}

// Answers the number of objects left as they were.
int UpdateMultiPlaneRoof(const API_Guid& roof, const GS::Array<API_Guid>& linked) {
    GS::Array<API_Guid> skylights;
    if (RoofSkylights(roof, &skylights) != NoError)
        return static_cast<int>(linked.GetSize());
    PolyRoofConverter2 converter(std::move(skylights), linked);
    const GSErrCode err = HostDecomposeElement(&roof, converter.Interface());
    if (err != NoError || converter.Unreadable()) {
        // Which objects belong to which plane is not known: none is deleted.
        int unclaimed = 0;
        for (const API_Guid& g : converter.LinkedObjects())
            unclaimed += g != APINULLGuid ? 1 : 0;
        return converter.Left() + unclaimed;
    }
    if (converter.ModifiedGreatly()) {
        // Every object goes, each once.
        if (!DeleteAll(linked))
            return static_cast<int>(linked.GetSize());
        ReportResAlert(130, Msg::kRoofReinforcementRemoved);
        return 0;
    }
    int left = converter.Left();
    if (!DeleteAll(converter.LinkedObjects()))
        for (const API_Guid& g : converter.LinkedObjects())
            left += g != APINULLGuid ? 1 : 0;
    return left;
}

// Moves the object to the placement's position and angle; its level is
// marked changed for the caller to set.
void MoveToPlacement(const ObjectPlacement& placement, HostElementRecord* object,
                     HostElementRecord* mask) {
    HOST_ELEMENT_MASK_SET(*mask, object, pos);
    HOST_ELEMENT_MASK_SET(*mask, object, level);
    HOST_ELEMENT_MASK_SET(*mask, object, angle);
    object->object.pos = placement.pos;
    object->object.angle = placement.angle;
}

// Writes the outline; false when it cannot be written (an object without
// the outline parameter keeps its other values).
bool Written(GSErrCode err) {
    return err == NoError || err == RfObjectParameters::ParamMissing;
}

// Recomputes one linked object from its host element's new state; anything
// but Done leaves it unchanged.
WallRecompute RecomputeObject(const HostElementRecord& host, const HostElementRecord* previous,
                              const HostElementMemo& hostMemo, HostElementRecord* object,
                              HostElementRecord* mask, HostElementMemo& params) {
    HOST_ELEMENT_MASK_SET(*mask, header, floorInd);
    object->header.floorInd = host.header.floorInd;
    switch (host.header.typeID) {
    case API_WallID:
        return RecomputeWallObject(host, object, mask, params);
    case API_SlabID: {
        ObjectPlacement placement;
        if (previous == nullptr || !PlaceOnSlab(host.slab, hostMemo, &placement))
            return WallRecompute::Left;
        MoveToPlacement(placement, object, mask);
        // The user's own change of the object's elevation is kept.
        const double before = previous->header.typeID == API_SlabID ? SlabTopLevel(previous->slab)
                                                                    : SlabTopLevel(host.slab);
        object->object.level += SlabTopLevel(host.slab) - before;
        if (!Written(placement.outline.WriteEtCoordsWithFlags(params.params, placement.flags)))
            return WallRecompute::Left;
        if (!WritePlaneParameters(params, placement, false))
            return WallRecompute::Left;
        return WallRecompute::Done;
    }
    case API_RoofID: {
        ObjectPlacement placement;
        if (host.roof.roofClass != API_PlaneRoofID ||
            !PlaceOnRoof(host.roof, host.roof.poly, hostMemo, &placement))
            return WallRecompute::Left;
        MoveToPlacement(placement, object, mask);
        object->object.level = placement.level;
        if (!Written(placement.outline.WriteEtCoords(params.params)))
            return WallRecompute::Left;
        if (!WritePlaneParameters(params, placement, false))
            return WallRecompute::Left;
        return WallRecompute::Done;
    }
    default:
        return WallRecompute::Left;
    }
}

// Answers the number of objects left as they were and not told yet.
int UpdateObjects(const API_Guid& elementGuid, const HostElementRecord& host,
                  const GS::Array<API_Guid>& linked) {
    HostElementRecord previous;
    std::memset(&previous, 0, sizeof previous);
    // A slab's objects follow its top by the change: without its previous
    // state they cannot.
    const bool needsPrevious = host.header.typeID == API_SlabID;
    const bool previousRead =
        needsPrevious && HostGetPreviousElement(&previous, nullptr, 0, nullptr) == NoError;
    HostMemo hostMemo;
    const bool memoRead =
        host.header.typeID == API_WallID ||
        HostGetElementMemo(&elementGuid, hostMemo.Get(), APIMemoMask_ElementPolygon) == NoError;
    int left = 0;
    for (const API_Guid& guid : linked) {
        try {
            HostElementRecord object;
            if (ReadElement(guid, &object) != NoError) {
                ++left;
                continue;
            }
            if (object.header.typeID != API_ObjectID)
                continue;
            HostMemo params;
            if (!memoRead ||
                HostGetElementMemo(&guid, params.Get(), APIMemoMask_AddPars) != NoError) {
                ++left;
                continue;
            }
            HostElementRecord mask;
            std::memset(&mask, 0, sizeof mask);
            const WallRecompute r = RecomputeObject(host, previousRead ? &previous : nullptr,
                                                    *hostMemo, &object, &mask, *params);
            if (r == WallRecompute::LeftTold)
                continue;
            if (r == WallRecompute::Left ||
                HostChangeElement(&object, &mask, params.Get(), APIMemoMask_AddPars) != NoError)
                ++left;
        } catch (const std::exception&) {
            // A reader's type or range error: this object stays as it was.
            ++left;
        }
    }
    return left;
}

} // namespace

void UpdateLinkedReinforcement(const API_Guid& elementGuid) {
    GS::Array<API_Guid> linked;
    if (!LinkedObjects(elementGuid, &linked)) {
        ReportResAlert(130, Msg::kLinkedUnreadable);
        return;
    }
    if (linked.IsEmpty())
        return;
    HostElementRecord host;
    if (ReadElement(elementGuid, &host) != NoError) {
        ReportLeft(static_cast<int>(linked.GetSize()));
        return;
    }
    if (host.header.typeID == API_RoofID && host.roof.roofClass == API_PolyRoofID) {
        ReportLeft(UpdateMultiPlaneRoof(elementGuid, linked));
        return;
    }
    ReportLeft(UpdateObjects(elementGuid, host, linked));
}

void DeleteLinkedReinforcement(const API_Guid& elementGuid) {
    GS::Array<API_Guid> linked;
    if (!LinkedObjects(elementGuid, &linked) || !DeleteAll(linked))
        ReportCommandFailed(Msg::kObjectsNotDeleted);
}
