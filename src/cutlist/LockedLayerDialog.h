// The question whether locked layers may be unlocked for the calculation.
#pragma once

#include "acapi/HostTypes.h"

namespace Cutlist {

constexpr int16_t LockedLayerDialogId = 32510;

// Closes the dialog with item 1 ("Yes") or 2 ("No") when one is clicked.
int16_t LockedLayerDialogCallback(int16_t message, int16_t dialId, int16_t item,
                                  DGUserData userData);

// Shows the question; true when the answer is "Yes".
bool AskUnlockLayers();

} // namespace Cutlist
