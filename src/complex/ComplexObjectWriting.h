// Writing a complex element and its cutting list from the groups of a
// complex-element run, and the small host steps creation and editing share.
#pragma once

#include "acapi/HostTypes.h"
#include "cutlist/IronArrayByProperty.h"
#include "cutlist/PlacementManager.h"

#include <cstdint>
#include <string>

namespace Complex {

// Merges, sorts, compresses and renumbers the read pieces the way a complex
// element lists them.
void OrderPieces(Cutlist::PlacementManager& manager, Cutlist::IronGroups& groups);
// The part's library index by unique ID; false when the host has none.
bool FindPart(const char* unId, int32_t* index);
// The message of a missing complex part of the kind (STRS 130).
int32_t MissingPartMessage(int32_t kind);
enum class PointAnswer { Clicked, Cancelled, Failed };
// The point the user clicks, with the prompt STRS 130 #prompt. An input the
// host could not run (anything but the user's cancel) is reported.
PointAnswer AskPoint(int32_t prompt, RubberLineFeedbackProc feedback, API_Coord3D* point);
// "[add-on] Reinforcement <kind word>", at most 255 bytes.
std::string KindCommandName(int32_t kind);
// After the list object is created or changed: runs its parameter script,
// writes memo back and marks the fresh parameters as entered data. False
// when the script, a change or the fresh read failed.
bool FinishListObject(const HostElementRecord& list, const HostElementMemo& memo);

// The complex object's parameters from the (shifted) pieces.
bool WriteComplexParameters(HostElementMemo& memo, const Cutlist::IronGroups& groups,
                            const char* id, int32_t kind);
// The cutting list's parameters: type 12 for a beam, 13 for a column.
bool WriteListParameters(HostElementMemo& memo, const Cutlist::IronGroups& groups, const char* id,
                         int32_t kind);

} // namespace Complex
