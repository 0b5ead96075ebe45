// Reinforcement on walls: the object on the picked side of a wall, and its
// recomputation when the wall changes.
#pragma once

#include "generation/ReinforcementPlacement.h"

// Told to the user when a wall gets no outline from the geometry library.
constexpr const char* NoWallOutlineMessage =
    "error: the wall gives no reinforcement outline, no object is placed or changed on it";

// Creation: one object on the side of the wall that side names.
PlacementResult PlaceOnWallElement(const HostElementRecord& wall, const API_ObjectType& object,
                                   GSHandle params, const API_Sector& side);

// How recomputing a wall's object ended: done, or left as it was (the user
// already told, or still to be told).
enum class WallRecompute { Done, Left, LeftTold };

// Update: the object (record and parameter memo) moved to the wall's new
// state on its stored side; the fields changed are marked in mask. Left,
// with nothing changed, when the wall cannot be worked out.
WallRecompute RecomputeWallObject(const HostElementRecord& wall, HostElementRecord* object,
                                  HostElementRecord* mask, HostElementMemo& params);
