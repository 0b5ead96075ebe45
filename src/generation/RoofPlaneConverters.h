// Multi-plane roofs, plane by plane, through the host's element decomposer:
// PolyRoofConverter1 makes one object per plane, PolyRoofConverter2 finds
// each plane's objects by their RoofPartLink and recomputes them.
#pragma once

#include "GS/Array.h"
#include "generation/ElementDecomposer.h"
#include "generation/ReinforcementPlacement.h"

// The skylights connected to the roof (element type 44) into *skylights;
// the host's code when it cannot list them.
GSErrCode RoofSkylights(const API_Guid& roof, GS::Array<API_Guid>* skylights);

class PolyRoofConverter1 : public ElementDecomposer {
  public:
    // params stays the caller's and is written per plane.
    PolyRoofConverter1(GS::Array<API_Guid> skylights, GSHandle params, const API_ObjectType& object)
        : skylights_(std::move(skylights)), params_(params), object_(object) {}

    GSErrCode ProcessPartElement(const API_Guid& roof, const RoofPartLink& partId,
                                 const HostElementRecord& part,
                                 const HostElementMemo& partMemo) override;

    // The objects made so far; failed when a plane got none.
    const PlacementResult& Result() const { return result_; }

  private:
    GS::Array<API_Guid> skylights_;
    GSHandle params_;
    API_ObjectType object_;
    PlacementResult result_;
};

class PolyRoofConverter2 : public ElementDecomposer {
  public:
    PolyRoofConverter2(GS::Array<API_Guid> skylights, GS::Array<API_Guid> linkedObjects)
        : skylights_(std::move(skylights)), linked_(std::move(linkedObjects)) {}

    GSErrCode ProcessPartElement(const API_Guid& roof, const RoofPartLink& partId,
                                 const HostElementRecord& part,
                                 const HostElementMemo& partMemo) override;

    // The linked objects no plane claimed (claimed entries are null).
    const GS::Array<API_Guid>& LinkedObjects() const { return linked_; }
    // A plane found no object of its own.
    bool ModifiedGreatly() const { return modifiedGreatly_; }
    // An object's plane record could not be read: which objects belong to
    // which plane is not known.
    bool Unreadable() const { return unreadable_; }
    // Claimed objects that could not be recomputed and were left as they were.
    int Left() const { return left_; }

  private:
    GS::Array<API_Guid> skylights_;
    GS::Array<API_Guid> linked_;
    bool modifiedGreatly_ = false;
    bool unreadable_ = false;
    int left_ = 0;
};

// The plane's outline (its memo polygon of the part record's counts) less
// the skylight holes, as a new memo polygon (its counts into poly). False
// when the plane's polygon or a hole cannot be read or a conversion runs out
// of memory.
bool PlaneOutlineWithoutSkylights(const HostElementMemo& partMemo, const API_Polygon& partCounts,
                                  const GS::Array<API_Guid>& skylights, API_Polygon* poly,
                                  HostElementMemo* outline);
