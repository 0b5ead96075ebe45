// One reinforcement object per host element (wall, slab or roof) from one
// reinforcement definition: where it lies, its placement parameters, its
// outline, the host link and the observation of the host element.
#pragma once

#include "GS/Array.h"
#include "generation/PolygonWithHoles.h"
#include "generation/RoofPartLink.h"

// What one placement left on the model.
struct PlacementResult {
    int created = 0;             // objects made
    bool failed = false;         // the element should have had an object and has none (or fewer)
    bool observe = true;         // the element goes under observation
    bool broken = false;         // a half-made object could not be taken back
    GS::Array<API_Guid> objects; // the objects made
};

// What one creation left: an object that is whole (made), none, or one that
// failed halfway and could not be deleted again (broken).
struct ObjectCreation {
    bool made = false;
    bool broken = false;
    API_Guid guid = APINULLGuid;
};

// Deletes objects made by this placement; false when the host refuses.
bool TakeBackObjects(const GS::Array<API_Guid>& objects);

// Places the definition (object record and parameter list) on the element;
// side is the picked side segment of a wall, zero for slabs and roofs. The
// definition's list is not changed: every element starts from its values.
// Throws nothing; an element that cannot be worked out gets no object.
PlacementResult PlaceReinforcementOnElement(const API_Guid& element, const API_ObjectType& object,
                                            GSHandle params, const API_Sector& side);

// Creates the object (the record's part, position, rotation and elevation) on
// the host element's story and layer with the parameter list and the outline
// written as "et_coords" (with the flags for a slab), links it to the host
// element, attaches the roof-plane record when partId is not null and runs
// its parameter script. The list stays the caller's; flags are emptied.
// All of it or nothing: an object whose link, record or script fails is
// deleted again; one whose host element or outline cannot be had is not made.
ObjectCreation CreateLinkedReinforcementObject(const API_Guid& hostElement, int16_t story,
                                               const API_ObjectType& object, GSHandle params,
                                               const PolygonWithHoles& outline,
                                               const RoofPartLink& partId,
                                               GS::Array<double>& flags);

// Adds one creation to the placement's result.
void Count(const ObjectCreation& creation, PlacementResult* result);

// Whether a parameter write counts: done, or a parameter the part does not
// have (skipped).
bool ParameterWritten(GSErrCode err);
// Whether a parameter read counts: done, or a parameter the part does not
// have (its default stays).
bool ParameterRead(GSErrCode err);

// Writes the slab's or roof's placement parameters into the list: for
// creation (withFixed) also the ones the update leaves alone. False when
// one cannot be written (the list cannot be read or is refused).
struct ObjectPlacement;
bool WritePlaneParameters(HostElementMemo& params, const ObjectPlacement& placement,
                          bool withFixed);

// The user is told that an element got no object.
void ReportNotPlaced(const char* why);
