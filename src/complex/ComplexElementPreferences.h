// The add-on's preferences record: the layer and the "With Cutting List"
// choice of the last accepted complex-element dialog, kept by the host.
#pragma once

#include <cstdint>

struct ComplexElementPreferences {
    uint8_t withCuttingList; // 1 when the check box was on
    uint8_t reserved[3];     // written as zeros, never read
    int32_t layer;           // the 16-bit layer index, sign-extended
};
static_assert(sizeof(ComplexElementPreferences) == 8, "the stored record is 8 bytes");

constexpr int32_t ComplexElementPreferencesVersion = 256;

// Reads the stored record, converted from its writer's byte order; false when
// none is stored or it has another version or size.
bool ReadComplexElementPreferences(ComplexElementPreferences* prefs);

// Stores {withCuttingList, layer}; the reserved bytes are zeros.
int32_t WriteComplexElementPreferences(bool withCuttingList, int16_t layer);

// What a dialog starts with: the stored layer (0, a missing or a hidden layer
// becoming 1) and choice; layer 1 and the box on without a valid record.
void StartingPreferences(int16_t* layer, bool* withCuttingList);
