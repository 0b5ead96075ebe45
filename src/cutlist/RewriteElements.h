// Writing a run's result back: pieces and complex elements get their
// group's ID and data, and the cutting list is filled or placed.
#pragma once

#include "cutlist/PlacementManager.h"

namespace Cutlist {

// The undoable command's body; always answers 0. complexGroups and prefix
// may be null. Sets manager.skipFinalMessage when it stopped with a message
// of its own, when placing the list was cancelled, or after placing a list.
int RewriteElementsCommand(PlacementManager& manager, IronGroups& groups,
                           ComplexIronGroups* complexGroups, const char* prefix);

// Runs the rewrite as one undoable host command. False when the host did not
// run it through (reported; the command's own message is then left out).
bool RunAsUndoableCommand(PlacementManager& manager, IronGroups& groups,
                          ComplexIronGroups* complexGroups, const char* prefix);

} // namespace Cutlist
