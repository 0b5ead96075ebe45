#include "generation/AssociativeUpdate.h"

#include "generation/ElementPlacement.h"
#include "generation/ReinforcementPlacement.h"
#include "generation/RoofPlaneConverters.h"
#include "generation/WallPlacement.h"
#include "host/HostHandle.h"
#include "host/HostServices.h"
#include "host/ResourceStrings.h"

#include <cstring>

namespace {

GS::Array<API_Guid> LinkedObjects(const API_Guid& element) {
    GS::Array<API_Guid> out;
    HostHandle guids;
    if (HostGetLinkedElements(&element, guids.Out()) != NoError)
        return out;
    for (int64_t i = 0; i < guids.Count<API_Guid>(); ++i)
        out.Push(guids.At<API_Guid>(i));
    return out;
}

void DeleteAll(const GS::Array<API_Guid>& objects) {
    GS::Array<API_Guid> live;
    for (const API_Guid& g : objects)
        if (g != APINULLGuid)
            live.Push(g);
    if (!live.IsEmpty())
        HostDeleteElements(&live[0], static_cast<int32_t>(live.GetSize()));
}

void UpdateMultiPlaneRoof(const API_Guid& roof, const GS::Array<API_Guid>& linked) {
    PolyRoofConverter2 converter(RoofSkylights(roof), linked);
    HostDecomposeElement(&roof, converter.Interface());
    if (converter.ModifiedGreatly()) {
        // Every object goes, each once.
        DeleteAll(linked);
        ReportResAlert(130, 71);
        return;
    }
    DeleteAll(converter.LinkedObjects());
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

// Recomputes one linked object from its host element's new state; false
// leaves it unchanged.
bool RecomputeObject(const HostElementRecord& host, const HostElementRecord& previous,
                     const HostElementMemo& hostMemo, HostElementRecord* object,
                     HostElementRecord* mask, HostElementMemo& params) {
    HOST_ELEMENT_MASK_SET(*mask, header, floorInd);
    object->header.floorInd = host.header.floorInd;
    switch (host.header.typeID) {
    case API_WallID:
        return RecomputeWallObject(host, object, mask, params);
    case API_SlabID: {
        ObjectPlacement placement;
        if (!PlaceOnSlab(host.slab, hostMemo, &placement))
            return false;
        MoveToPlacement(placement, object, mask);
        // The user's own change of the object's elevation is kept.
        const double before = previous.header.typeID == API_SlabID ? SlabTopLevel(previous.slab)
                                                                   : SlabTopLevel(host.slab);
        object->object.level += SlabTopLevel(host.slab) - before;
        placement.outline.WriteEtCoordsWithFlags(params.params, placement.flags);
        WritePlaneParameters(params, placement, false);
        return true;
    }
    case API_RoofID: {
        if (host.roof.roofClass != API_PlaneRoofID)
            return false;
        ObjectPlacement placement;
        if (!PlaceOnRoof(host.roof, hostMemo, &placement))
            return false;
        MoveToPlacement(placement, object, mask);
        object->object.level = placement.level;
        placement.outline.WriteEtCoords(params.params);
        WritePlaneParameters(params, placement, false);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

void UpdateLinkedReinforcement(const API_Guid& elementGuid) {
    const GS::Array<API_Guid> linked = LinkedObjects(elementGuid);
    if (linked.IsEmpty())
        return;
    HostElementRecord host;
    std::memset(&host, 0, sizeof host);
    host.header.guid = elementGuid;
    if (HostGetElement(&host) != NoError)
        return;
    if (host.header.typeID == API_RoofID && host.roof.roofClass == API_PolyRoofID) {
        UpdateMultiPlaneRoof(elementGuid, LinkedObjects(elementGuid));
        return;
    }
    HostElementRecord previous;
    std::memset(&previous, 0, sizeof previous);
    // Without a previous state the slab counts as not moved.
    if (HostGetPreviousElement(&previous, nullptr, 0, nullptr) != NoError)
        previous = host;
    HostMemo hostMemo;
    HostGetElementMemo(&elementGuid, hostMemo.Get(), APIMemoMask_ElementPolygon);
    for (const API_Guid& guid : linked) {
        // One object's failure (a reader's type or range error) leaves that
        // object as it was and the others go on.
        try {
            HostElementRecord object;
            std::memset(&object, 0, sizeof object);
            object.header.guid = guid;
            if (HostGetElement(&object) != NoError || object.header.typeID != API_ObjectID)
                continue;
            HostMemo params;
            if (HostGetElementMemo(&guid, params.Get(), APIMemoMask_AddPars) != NoError)
                continue;
            HostElementRecord mask;
            std::memset(&mask, 0, sizeof mask);
            if (!RecomputeObject(host, previous, *hostMemo, &object, &mask, *params))
                continue;
            HostChangeElement(&object, &mask, params.Get(), APIMemoMask_AddPars, true);
        } catch (...) {
        }
    }
}

void DeleteLinkedReinforcement(const API_Guid& elementGuid) {
    DeleteAll(LinkedObjects(elementGuid));
}
