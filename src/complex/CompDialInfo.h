// One entry of the "Edit object" list: the complex elements with one ID and
// the preview picture of the first of them.
#pragma once

#include "acapi/HostTypes.h"

#include "GS/VAArray.h"

#include <cstdint>

struct CompDialInfo {
    char ID[1000] = {};
    char imagePath[1000] = {}; // "" when no picture was saved
    GS::VAArray<API_Guid> elements{50};
};

// The "Edit object" dialog's data; it owns its entries.
struct EditObjectDialogData {
    GS::VAArray<CompDialInfo*> entries; // on OK only the chosen one is left, first
    uint8_t withCuttingList = 1;
    int32_t kind = 0; // 1 crowning, 2 beam, 3 column

    EditObjectDialogData() = default;
    ~EditObjectDialogData() { Clear(); }
    EditObjectDialogData(const EditObjectDialogData&) = delete;
    EditObjectDialogData& operator=(const EditObjectDialogData&) = delete;

    void Clear() {
        for (uint32_t i = 0; i < entries.GetItemCount(); ++i)
            delete entries[i];
        entries.Clear();
    }
};
