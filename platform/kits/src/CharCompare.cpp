/*
 * Folds case and compares Windows-1252 byte strings. FoldCase8Bit lowers one capital byte, and
 * CHCompareASCII walks two zero-terminated strings byte by byte, folding both sides when the
 * comparison is case-insensitive.
 */
#include "GS/CharCompare.h"

unsigned char GS::FoldCase8Bit(unsigned char byte) {
    if (byte >= 'A' && byte <= 'Z')
        return static_cast<unsigned char>(byte + 0x20);
    // À-Þ except the multiplication sign.
    if (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)
        return static_cast<unsigned char>(byte + 0x20);
    switch (byte) {
    case 0x8A: // Š
    case 0x8C: // Œ
    case 0x8E: // Ž
        // These capitals sit 0x10 below their lower-case forms; for example, 0x8A folds to 0x9A.
        return static_cast<unsigned char>(byte + 0x10);
    case 0x9F: // Ÿ
        return 0xFF;
    default:
        return byte;
    }
}

int CHCompareASCII(const char* a, const char* b, GS::CaseSensitivity cs) {
    // Null counts as the empty string, so null equals "" and sorts before any non-empty text.
    const auto* pa = reinterpret_cast<const unsigned char*>(a != nullptr ? a : "");
    const auto* pb = reinterpret_cast<const unsigned char*>(b != nullptr ? b : "");
    for (;; ++pa, ++pb) {
        unsigned char ca = *pa;
        unsigned char cb = *pb;
        if (cs == GS::CaseInsensitive) {
            ca = GS::FoldCase8Bit(ca);
            cb = GS::FoldCase8Bit(cb);
        }
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

bool CHEqualCStrings(const char* a, const char* b, GS::CaseSensitivity cs) {
    return CHCompareASCII(a, b, cs) == 0;
}
