// Rewriting existing complex elements of a kind from the pieces selected now:
// the selected ones under a new or kept ID, or those of an ID picked from the
// "Edit object" list; their drawing's copies and their cutting list follow,
// all in one undo step.
#pragma once

#include "acapi/HostTypes.h"
#include "complex/CompDialInfo.h"
#include "complex/ObjectCommands.h"
#include "complex/ObjectIdDialog.h"
#include "cutlist/PlacementManager.h"

#include "GS/VAArray.h"

#include <cstdint>
#include <string>
#include <vector>

// False when a check failed or nothing could be read; true once a dialog was
// shown.
bool ModifyComplexElement(ObjectModifier& modifier);

// Rewrites every listed complex element from the (shifted) pieces, matches
// the drawing's copies and updates or places the list. An element that
// cannot be read is skipped and reported. False when the part is missing,
// the drawing's copies could not be matched, or the list failed; true when
// the list step finished, was not asked for or its point was cancelled.
bool RewriteComplexElements(const ObjectModifier& modifier, Cutlist::IronGroups& groups,
                            const std::vector<API_Guid>& elements, const char* id,
                            const API_Guid& listGuid, uint8_t withList);

// Undoable-command bodies. Each rewrites the pieces in a nested command, then
// the complex elements; when the elements could not be brought in line with
// the drawing it reports it and answers an error, so the host takes the step
// back. Otherwise they answer 0.
struct RewriteSelectedComplexData {
    Cutlist::PlacementManager& manager;
    Cutlist::IronGroups& groups;
    const std::string& id;
    const ObjectModifier& modifier;
    const GS::VAArray<API_Guid>& kindGuids;
    const ObjectIdDialogData& ids;
    const API_Guid& listGuid;
    uint8_t withList;
    bool ran; // set when the host ran the command
};
GSErrCode RewriteSelectedComplexCommand(void* rewriteSelectedComplexData);

struct RewriteChosenComplexData {
    Cutlist::PlacementManager& manager;
    Cutlist::IronGroups& groups;
    const std::string& id;
    const ObjectModifier& modifier;
    const EditObjectDialogData& entries;
    const API_Guid& listGuid;
    uint8_t withList;
    bool ran; // set when the host ran the command
};
GSErrCode RewriteChosenComplexCommand(void* rewriteChosenComplexData);
