// The "Edit object" dialog: every complex element of a kind, one entry per
// ID with a picture and a count, and the "With Cutting List" choice.
#pragma once

#include "acapi/HostTypes.h"
#include "complex/CompDialInfo.h"

#include <cstdint>

constexpr int16_t EditObjectDialogResId = 32512;

// Groups the kind's complex elements on shown layers of the current story by
// ID, in the order found, with a preview of each group's first element;
// false when the list cannot be read or the user cancels.
bool CollectComplexElements(int32_t kind, GS::VAArray<CompDialInfo*>& entries);

// The dialog callback; userData is an EditObjectDialogData*.
int16_t EditObjectDialogHandler(int16_t message, int16_t dialId, int16_t item, DGUserData userData);
