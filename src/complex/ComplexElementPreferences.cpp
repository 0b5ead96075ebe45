/*
 * Keeps the dialog's layer and cutting-list choice in the host's preference store as one 8-byte
 * record. Reading asks the host for the stored version and size first and rejects any mismatch
 * before copying the bytes. It then swaps the fields when the record came from a platform of
 * another byte order. Writing zeroes the record before filling it. StartingPreferences falls back
 * to layer 1 with the box on when no usable record or shown layer is found.
 */
#include "complex/ComplexElementPreferences.h"

#include "GS/ByteOrder.h"
#include "host/HostCalls.h"
#include "host/Layers.h"

#include <cstring>

bool ReadComplexElementPreferences(ComplexElementPreferences* prefs) {
    int32_t version = 0;
    int32_t size = 0;
    // With no buffer and no sign passed, only the stored version and size come back, so a wrong
    // size is rejected before any bytes are copied.
    if (HostGetPreferencesPlatform(&version, &size, nullptr, nullptr) != NoError)
        return false;
    if (version != ComplexElementPreferencesVersion ||
        size != static_cast<int32_t>(sizeof(ComplexElementPreferences)))
        return false;
    unsigned char bytes[sizeof(ComplexElementPreferences)] = {};
    uint16_t sign = HostPlatformSign;
    if (HostGetPreferencesPlatform(&version, &size, bytes, &sign) != NoError ||
        size != static_cast<int32_t>(sizeof bytes))
        return false;
    ComplexElementPreferences p;
    std::memcpy(&p, bytes, sizeof p);
    // The sign tells which platform wrote the bytes; only a record from another byte order has its
    // fields swapped.
    if (sign != GS::Act_Platform_Sign) {
        IVUByte(sign, &p.withCuttingList);
        uint32_t layer = 0;
        std::memcpy(&layer, &p.layer, sizeof layer);
        IVULong(sign, &layer);
        std::memcpy(&p.layer, &layer, sizeof layer);
    }
    *prefs = p;
    return true;
}

int32_t WriteComplexElementPreferences(bool withCuttingList, int16_t layer) {
    ComplexElementPreferences p;
    std::memset(&p, 0, sizeof p);
    p.withCuttingList = withCuttingList ? 1 : 0;
    p.layer = layer;
    return HostSetPreferences(ComplexElementPreferencesVersion, sizeof p, &p);
}

void StartingPreferences(int16_t* layer, bool* withCuttingList) {
    ComplexElementPreferences p;
    if (!ReadComplexElementPreferences(&p)) {
        *layer = 1;
        *withCuttingList = true;
        return;
    }
    *withCuttingList = p.withCuttingList != 0;
    // The layer was stored sign-extended, so narrowing it back restores the 16-bit index
    // unchanged.
    int16_t l = static_cast<int16_t>(p.layer);
    if (l == 0 || !IsLayerShown(l))
        l = 1;
    *layer = l;
}
