/*
 * Works out the reinforcement objects for the planes of a multi-plane roof, called for each part
 * element while the host decomposes the roof. Each plane's polygon is converted to 2D data, the
 * roof's skylights are subtracted, and the result is turned back into a memo for PlaceOnRoof.
 * PolyRoofConverter1 creates one object per plane and tags it with the plane's RoofPartLink.
 * PolyRoofConverter2 finds existing linked objects whose record matches the plane and updates
 * their story, position and parameters in place. Both always return NoError and keep failures in
 * their own members instead of handing them back to the host.
 */
#include "generation/RoofPlaneConverters.h"

#include "RfObjectParameters.h"
#include "generation/ElementPlacement.h"
#include "generation/ReinforcementPlacement.h"
#include "generation/RoofPolygons.h"
#include "host/HostCalls.h"
#include "host/HostHandle.h"

#include <cstring>

namespace {

// Owns the polygon data for one plane.
class PolygonData {
  public:
    // Owns the polygon data and frees it in the destructor. Copying is deleted so the data is
    // freed exactly once.
    PolygonData() { Geometry::InitPolygon2DData(&data_); }
    ~PolygonData() { Geometry::FreePolygon2DData(&data_); }
    PolygonData(const PolygonData&) = delete;
    PolygonData& operator=(const PolygonData&) = delete;
    Geometry::Polygon2DData* Get() { return &data_; }

  private:
    Geometry::Polygon2DData data_;
};

// Found means a readable record was found. None means there is no user data or fewer than 12
// bytes. Failed means the host call or the handle size failed.
enum class PartLinkRead { Found, None, Failed };

// The user-data block's roof-plane record. An element without user data
// answers the host's general code; any other failure is a failed read.
PartLinkRead ReadPartLink(const API_Guid& object, RoofPartLink* link) {
    API_ElementUserData data;
    std::memset(&data, 0, sizeof data);
    const GSErrCode err = HostGetElementUserData(&object, &data);
    // The handle is owned from this point, so it is freed on every return, even after a failed
    // call.
    HostHandle owned(data.dataHdl);
    // Only APIERR_GENERAL with no handle is treated as "no user data"; any other error is a
    // failure.
    if (err == APIERR_GENERAL && owned.Get() == nullptr)
        return PartLinkRead::None;
    if (err != NoError)
        return PartLinkRead::Failed;
    if (owned.Get() == nullptr)
        return PartLinkRead::None;
    if (owned.Size() < 0)
        return PartLinkRead::Failed;
    // A positive dataSize caps the read at the handle's size. For example, dataSize 20 with a
    // 16-byte handle reads 16 bytes. A dataSize of zero or below uses the handle size.
    const int64_t size =
        data.dataSize > 0 ? std::min<int64_t>(data.dataSize, owned.Size()) : owned.Size();
    return RoofPartLink::ReadFrom(*owned.Get(), static_cast<std::size_t>(size), link)
               ? PartLinkRead::Found
               : PartLinkRead::None;
}

} // namespace

GSErrCode RoofSkylights(const API_Guid& roof, GS::Array<API_Guid>* skylights) {
    // The list is cleared first, so an error leaves it empty.
    skylights->Clear();
    HostHandle guids;
    const GSErrCode err =
        HostGetConnectedElements(&roof, API_SkylightID, guids.Out(), 0, 0, &APINULLGuid);
    if (err != NoError)
        return err;
    // The list is sized once: a size asked again could answer less.
    const int64_t count = guids.Count<API_Guid>();
    if (count < 0)
        return APIERR_GENERAL;
    for (int64_t i = 0; i < count; ++i)
        skylights->Push(guids.At<API_Guid>(i));
    return NoError;
}

bool PlaneOutlineWithoutSkylights(const HostElementMemo& partMemo, const API_Polygon& partCounts,
                                  const GS::Array<API_Guid>& skylights, API_Polygon* poly,
                                  HostElementMemo* outline) {
    // If any of the three steps fails, the function returns false, and the PolygonData destructor
    // frees the data.
    PolygonData data;
    if (MemoToPolygon2DData(partMemo, partCounts, data.Get()) != NoError)
        return false;
    if (SubtractSkylightHoles(data.Get(), skylights) != NoError)
        return false;
    return Polygon2DDataToMemo(*data.Get(), poly, outline) == NoError;
}

GSErrCode PolyRoofConverter1::ProcessPartElement(const API_Guid& roof, const RoofPartLink& partId,
                                                 const HostElementRecord& part,
                                                 const HostElementMemo& partMemo) {
    try {
        HostMemo outline;
        API_Polygon counts{};
        ObjectPlacement placement;
        if (!PlaneOutlineWithoutSkylights(partMemo, part.roof.poly, skylights_, &counts,
                                          outline.Get()) ||
            !PlaceOnRoof(part.roof, counts, *outline, &placement)) {
            result_.failed = true;
            // Returning NoError lets the decomposition go on to the other planes while this plane
            // is recorded as failed.
            return NoError;
        }
        // object_ is a member reused for every plane; each plane overwrites only pos, angle and
        // level.
        object_.pos = placement.pos;
        object_.angle = placement.angle;
        object_.level = placement.level;
        HostElementMemo params;
        std::memset(&params, 0, sizeof params);
        params.params = params_;
        // params_ is wrapped without being copied, so the written values stay in the shared list
        // for the next plane.
        if (!WritePlaneParameters(params, placement, true)) {
            result_.failed = true;
            return NoError;
        }
        // Roof planes carry no flags; an empty array is passed because the parameter is a
        // reference.
        GS::Array<double> noFlags;
        // A partId other than 0 0 0 is attached as the object's user-data record, and
        // PolyRoofConverter2 matches on that record later.
        Count(CreateLinkedReinforcementObject(roof, part.header.floorInd, object_, params_,
                                              placement.outline, partId, noFlags),
              &result_);
    } catch (...) {
        result_.failed = true;
    }
    return NoError;
}

GSErrCode PolyRoofConverter2::ProcessPartElement(const API_Guid&, const RoofPartLink& partId,
                                                 const HostElementRecord& part,
                                                 const HostElementMemo& partMemo) {
    // Every object of this plane is claimed: a roof reinforced with several
    // definitions has one object per definition on each plane.
    bool claimed = false;
    for (std::size_t i = 0; i < linked_.GetSize(); ++i) {
        // A slot already claimed by an earlier plane holds APINULLGuid and is skipped.
        if (linked_[static_cast<uint32_t>(i)] == APINULLGuid)
            continue;
        const API_Guid object = linked_[static_cast<uint32_t>(i)];
        RoofPartLink link;
        const PartLinkRead read = ReadPartLink(object, &link);
        if (read == PartLinkRead::Failed)
            unreadable_ = true;
        if (read != PartLinkRead::Found || link != partId)
            continue;
        // Clearing the slot keeps a later plane from claiming the same object.
        linked_[static_cast<uint32_t>(i)] = APINULLGuid;
        claimed = true;
        // An object that cannot be recomputed stays as it was and is counted.
        ++left_;
        try {
            HostElementRecord rec;
            if (ReadElement(object, &rec) != NoError || rec.header.typeID != API_ObjectID)
                continue;
            HostMemo params;
            if (HostGetElementMemo(&object, params.Get(), APIMemoMask_AddPars) != NoError)
                continue;
            HostMemo outline;
            API_Polygon counts{};
            ObjectPlacement placement;
            if (!PlaneOutlineWithoutSkylights(partMemo, part.roof.poly, skylights_, &counts,
                                              outline.Get()) ||
                !PlaceOnRoof(part.roof, counts, *outline, &placement))
                continue;
            // The mask names the four fields that HostChangeElement may change; the other fields
            // of rec are left alone.
            HostElementRecord mask;
            std::memset(&mask, 0, sizeof mask);
            HOST_ELEMENT_MASK_SET(mask, header, floorInd);
            HOST_ELEMENT_MASK_SET(mask, object, pos);
            HOST_ELEMENT_MASK_SET(mask, object, level);
            HOST_ELEMENT_MASK_SET(mask, object, angle);
            rec.header.floorInd = part.header.floorInd;
            rec.object.pos = placement.pos;
            rec.object.angle = placement.angle;
            rec.object.level = placement.level;
            // An object without the outline parameter keeps its other values.
            const GSErrCode written = placement.outline.WriteEtCoords(params->params);
            if (written != NoError && written != RfObjectParameters::ParamMissing)
                continue;
            // withFixed is false, so the creation-only values keep what the object already has.
            if (!WritePlaneParameters(*params, placement, false))
                continue;
            // left_ is decremented only when the change succeeds; every continue above leaves it
            // raised.
            if (HostChangeElement(&rec, &mask, params.Get(), APIMemoMask_AddPars) == NoError)
                --left_;
        } catch (...) {
            // This object stays as it was (counted); the others go on.
        }
    }
    // A plane with no matching object sets modifiedGreatly_.
    if (!claimed)
        modifiedGreatly_ = true;
    return NoError;
}
