/*
 * Places one reinforcement object on a host element and rolls back whatever a failed placement
 * left behind. PlaceReinforcementOnElement reads the element, holds the definition's values
 * through KeptParamValues, and dispatches by element type: walls go to PlaceOnWallElement, slabs
 * and plane roofs to OnSinglePlane, and multi-plane roofs to a decomposition driven by
 * PolyRoofConverter1. The slab and roof paths create objects through
 * CreateLinkedReinforcementObject, and Count folds each outcome into a PlacementResult. Failures
 * delete created objects through TakeBackObjects, and broken records that such a deletion was
 * refused.
 */
#include "generation/ReinforcementPlacement.h"

#include "RfObjectParameters.h"
#include "generation/ElementPlacement.h"
#include "generation/ParamList.h"
#include "generation/PolygonWithHoles.h"
#include "generation/RoofPlaneConverters.h"
#include "generation/WallPlacement.h"
#include "host/HostCalls.h"
#include "host/HostHandle.h"
#include "host/ResourceStrings.h"

#include <cstring>

namespace {

// Flags word passed to the host's parameter-script call in CreateLinkedReinforcementObject; it is
// copied into a local there because the call takes a pointer.
constexpr int32_t ParameterScriptFlags = 0x10000000;

// Zeroes every memo field and then sets only the parameter handle. The memo just points at the
// caller's handle, and nothing here frees it.
HostElementMemo MemoOf(GSHandle params) {
    HostElementMemo memo;
    std::memset(&memo, 0, sizeof memo);
    memo.params = params;
    return memo;
}

// Places one reinforcement object on a single-plane host element (a slab or a
// plane roof): reads the host's polygon, lets `place` compute the placement
// and creates the linked object there.
template <typename Place>
PlacementResult OnSinglePlane(const HostElementRecord& host, const API_ObjectType& definition,
                              GSHandle params, Place place) {
    PlacementResult result;
    HostMemo memo;
    ObjectPlacement placement;
    // A failed polygon read and a place callback that returns false both end as failed with
    // nothing created, so nothing needs to be deleted.
    if (HostGetElementMemo(&host.header.guid, memo.Get(), APIMemoMask_Polygon) != NoError ||
        !place(*memo, &placement)) {
        result.failed = true;
        return result;
    }
    // The definition is copied, so the caller's record keeps its own pos, angle and level for the
    // next element.
    API_ObjectType object = definition;
    object.pos = placement.pos;
    object.angle = placement.angle;
    object.level = placement.level;
    HostElementMemo list = MemoOf(params);
    // With withFixed true, the creation-only values (manual flag, wall flag, ironAngleX) are
    // written as well as thickness and ironAngleY.
    if (!WritePlaneParameters(list, placement, true)) {
        result.failed = true;
        return result;
    }
    // Part id 0 0 0 is null, so no user-data record is attached. The placement's flags are cleared
    // by the creation call.
    Count(CreateLinkedReinforcementObject(host.header.guid, host.header.floorInd, object, params,
                                          placement.outline, RoofPartLink{{0, 0, 0}},
                                          placement.flags),
          &result);
    return result;
}

PlacementResult OnSlab(const HostElementRecord& slab, const API_ObjectType& definition,
                       GSHandle params) {
    return OnSinglePlane(slab, definition, params,
                         [&slab](const HostElementMemo& memo, ObjectPlacement* placement) {
                             return PlaceOnSlab(slab.slab, memo, placement);
                         });
}

PlacementResult OnPlaneRoof(const HostElementRecord& roof, const API_ObjectType& definition,
                            GSHandle params) {
    return OnSinglePlane(roof, definition, params,
                         [&roof](const HostElementMemo& memo, ObjectPlacement* placement) {
                             // A plane roof passes its own poly as the polygon counts, where a
                             // multi-plane roof passes each plane's counts after skylight
                             // subtraction.
                             return PlaceOnRoof(roof.roof, roof.roof.poly, memo, placement);
                         });
}

PlacementResult OnMultiPlaneRoof(const HostElementRecord& roof, const API_ObjectType& definition,
                                 GSHandle params) {
    PlacementResult result;
    // Skylights are gathered before decomposing so that each plane's outline can have them cut
    // out. They are moved into the converter.
    GS::Array<API_Guid> skylights;
    if (RoofSkylights(roof.header.guid, &skylights) != NoError) {
        result.failed = true;
        return result;
    }
    PolyRoofConverter1 converter(std::move(skylights), params, definition);
    // The host hands each part element to the converter, which creates an object per part and
    // accumulates the outcome in its own result.
    const GSErrCode err = HostDecomposeElement(&roof.header.guid, converter.Interface());
    result = converter.Result();
    // A roof gets an object on every plane or none.
    if (err != NoError || result.failed || result.created == 0) {
        result.failed = true;
        // If the deletion is refused, objects remain in the model, and broken tells the caller.
        if (!TakeBackObjects(result.objects))
            result.broken = true;
        result.created = 0;
        result.objects.Clear();
    }
    return result;
}

} // namespace

void ReportNotPlaced(const char* why) {
    ReportAlert(why);
}

// An empty list succeeds without calling the host. The array is copied because HostDeleteElements
// takes a non-const pointer to the first guid, and the count is narrowed to int32_t.
bool TakeBackObjects(const GS::Array<API_Guid>& objects) {
    if (objects.IsEmpty())
        return true;
    GS::Array<API_Guid> gone = objects;
    return HostDeleteElements(&gone[0], static_cast<int32_t>(gone.GetSize())) == NoError;
}

// A made object raises created and records its guid. Any other outcome sets failed, and broken
// stays set once any creation reports it.
void Count(const ObjectCreation& creation, PlacementResult* result) {
    if (creation.made) {
        ++result->created;
        result->objects.Push(creation.guid);
        return;
    }
    result->failed = true;
    result->broken = result->broken || creation.broken;
}

bool ParameterWritten(GSErrCode err) {
    // ParamMissing counts as done, so parts that lack one of these parameters still get placed.
    return err == NoError || err == RfObjectParameters::ParamMissing;
}

bool ParameterRead(GSErrCode err) {
    // Reads accept the same two codes as writes.
    return ParameterWritten(err);
}

bool WritePlaneParameters(HostElementMemo& params, const ObjectPlacement& placement,
                          bool withFixed) {
    using RfObjectParameters::WriteNumber;
    // The && chain stops at the first refused write and returns false. With withFixed false, only
    // et_thickness and ironAngleY are written, which is what the plane update does for existing
    // objects.
    bool ok = true;
    if (withFixed) {
        ok = ok && ParameterWritten(WriteNumber(params, "bIronPlacedManual", 0.0));
        ok = ok && ParameterWritten(WriteNumber(params, "wall_reinforcement", 0.0));
        ok = ok && ParameterWritten(WriteNumber(params, "ironAngleX", 0.0));
    }
    ok = ok && ParameterWritten(WriteNumber(params, "et_thickness", placement.thickness));
    return ok && ParameterWritten(WriteNumber(params, "ironAngleY", placement.ironAngleY));
}

ObjectCreation CreateLinkedReinforcementObject(const API_Guid& hostElement, int16_t story,
                                               const API_ObjectType& object, GSHandle params,
                                               const PolygonWithHoles& outline,
                                               const RoofPartLink& partId,
                                               GS::Array<double>& flags) {
    ObjectCreation out;
    HostElementRecord host;
    if (ReadElement(hostElement, &host) != NoError) {
        // Flags are cleared on every path, this early return included, so a caller never reuses
        // them for another object.
        flags.Clear();
        return out; // its layer and kind are unknown
    }
    HostElementRecord elem;
    // The record is zeroed so that only type, object, story and layer are set. The layer is taken
    // from the host element.
    std::memset(&elem, 0, sizeof elem);
    elem.header.typeID = API_ObjectID;
    elem.object = object;
    elem.header.floorInd = story;
    elem.header.layer = host.header.layer;
    // Only slab hosts write the flags together with the coordinates.
    const GSErrCode written = host.header.typeID == API_SlabID
                                  ? outline.WriteEtCoordsWithFlags(params, flags)
                                  : outline.WriteEtCoords(params);
    flags.Clear();
    // A part without the outline parameter is made without it.
    if (written != NoError && written != RfObjectParameters::ParamMissing)
        return out;
    const HostElementMemo memo = MemoOf(params);
    if (HostCreateElement(&elem, &memo) != NoError)
        return out;
    // From here on the object exists, so any later failure must delete it. whole tracks whether
    // every step so far succeeded.
    bool whole = HostLinkElements(&hostElement, &elem.header.guid, 0) == NoError;
    if (whole && !partId.IsNull()) {
        // The 12-byte part id goes into a handle owned by HostHandle. A failed allocation counts
        // as a failed step.
        HostHandle bytes(HostNewHandle(RoofPartLink::ByteSize));
        whole = bytes.Get() != nullptr;
        if (whole) {
            partId.WriteTo(*bytes.Get());
            API_ElementUserData data;
            std::memset(&data, 0, sizeof data);
            data.versionWord = RoofPartLink::VersionWord;
            data.dataSize = static_cast<int32_t>(RoofPartLink::ByteSize);
            data.dataHdl = bytes.Get();
            whole = HostSetElementUserData(&elem.header.guid, &data) == NoError;
        }
    }
    int32_t scriptFlags = ParameterScriptFlags;
    whole = whole && HostGoodies(FourCC("RPAS"), &elem, &scriptFlags) == NoError;
    if (!whole) {
        GS::Array<API_Guid> made;
        made.Push(elem.header.guid);
        // broken is set only when deleting the half-made object is itself refused.
        out.broken = !TakeBackObjects(made);
        return out;
    }
    out.made = true;
    out.guid = elem.header.guid;
    return out;
}

PlacementResult PlaceReinforcementOnElement(const API_Guid& element, const API_ObjectType& object,
                                            GSHandle params, const API_Sector& side) {
    PlacementResult result;
    try {
        HostElementRecord elem;
        if (ReadElement(element, &elem) != NoError) {
            result.failed = true;
            return result;
        }
        // Each element starts from the definition's own values.
        const KeptParamValues kept(params, {EtCoordsName});
        // A null params skips the kept-values check.
        if (params != nullptr && !kept.Ok()) {
            result.failed = true;
            return result;
        }
        switch (elem.header.typeID) {
        case API_WallID:
            result = PlaceOnWallElement(elem, object, params, side);
            break;
        case API_SlabID:
            result = OnSlab(elem, object, params);
            break;
        case API_RoofID:
            // roofClass alone decides between the single-polygon path and the decomposition path.
            result = elem.roof.roofClass == API_PlaneRoofID
                         ? OnPlaneRoof(elem, object, params)
                         : OnMultiPlaneRoof(elem, object, params);
            break;
        default:
            // Other element types alert and return before observation, with nothing created.
            ReportAlert("error: bad ac elem type");
            return result;
        }
        // A placement path can clear observe so that no observer is attached.
        if (!result.observe)
            return result;
        // Objects that would never follow their element are not kept.
        if (HostAttachElementObserver(&element, 0) != NoError && result.created > 0) {
            result.broken = !TakeBackObjects(result.objects);
            result.failed = true;
            result.created = 0;
            result.objects.Clear();
        }
    } catch (...) {
        // A reader's type or range error: no object is made for this element.
        result.failed = true;
        result.created = 0;
    }
    return result;
}
