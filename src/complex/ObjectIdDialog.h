// The "Define object ID" dialog: the new complex element's ID, its layer and
// the "With Cutting List" choice, with the IDs already in use.
#pragma once

#include "acapi/HostTypes.h"

#include "GS/VAArray.h"

#include <cstdint>

constexpr int16_t ObjectIdDialogResId = 32511;

// An 8-bit ID text; the caller owns it.
using IronIdText = char*;

struct ObjectIdDialogData {
    // The IDs in use; on OK the new ID is appended as the last entry.
    GS::VAArray<IronIdText> IDs{50};
    int16_t layer = 1;
    uint8_t withCuttingList = 1;
    int32_t kind = 0; // 1 crowning, 2 beam, 3 column

    ObjectIdDialogData() = default;
    ~ObjectIdDialogData();
    ObjectIdDialogData(const ObjectIdDialogData&) = delete;
    ObjectIdDialogData& operator=(const ObjectIdDialogData&) = delete;

    // Appends a copy of an 8-bit text (at most 1023 bytes).
    void AddId(const char* id);
    // The accepted ID: the last entry; "" when there is none.
    const char* LastId() const;
};

// Fills data.IDs with the "strIronID" of every object on a shown layer of the
// current story; false when the list cannot be read or the user cancels.
bool CollectIronIds(ObjectIdDialogData& data);

// The dialog callback; userData is an ObjectIdDialogData*.
int16_t ObjectIdDialogHandler(int16_t message, int16_t dialId, int16_t item, DGUserData userData);

// The same two for the editing command.
bool CollectIronIdsForEdit(ObjectIdDialogData& data);
int16_t ObjectIdDialogHandlerForEdit(int16_t message, int16_t dialId, int16_t item,
                                     DGUserData userData);

// True when the ID is taken by the collected IDs (exact bytes), or by a detail
// drawing named "<ID> <kind word>" or with the reference ID.
bool IronIdInUse(const ObjectIdDialogData& data, const char* id);
