// Byte order of records written on another platform: a platform sign names
// the writer ('WW' little-endian, 'MM' big-endian); values written with a
// sign of the other byte order are swapped in place.
#pragma once

#include <cstdint>

namespace GS {

using PlatformSign = uint16_t;
constexpr PlatformSign Win_Platform_Sign = 0x5757; // 'WW'
constexpr PlatformSign Mac_Platform_Sign = 0x4D4D; // 'MM'
constexpr PlatformSign Act_Platform_Sign = Win_Platform_Sign;

inline bool NeedsSwap(PlatformSign sign) {
    return sign == Mac_Platform_Sign && Act_Platform_Sign != Mac_Platform_Sign;
}

} // namespace GS

// A single byte needs no conversion.
inline void IVUByte(GS::PlatformSign, unsigned char*) {}

inline void IVULong(GS::PlatformSign sign, uint32_t* value) {
    if (!GS::NeedsSwap(sign))
        return;
    const uint32_t v = *value;
    *value = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}
