// Comparing 8-bit (Windows-1252) texts, as the kit's CH functions do.
#pragma once

namespace GS {

// The kit numbers its two case settings 0 and 1.
enum CaseSensitivity : int { CaseInsensitive = 0, CaseSensitive = 1 };

} // namespace GS

// Byte ordering of two zero-terminated texts (bytes unsigned): negative, zero
// or positive. CaseInsensitive folds the letters of the code page first.
int CHCompareASCII(const char* a, const char* b, GS::CaseSensitivity cs = GS::CaseSensitive);

// Whether the two texts are equal under the case setting.
bool CHEqualCStrings(const char* a, const char* b, GS::CaseSensitivity cs = GS::CaseSensitive);

namespace GS {

// The lower-case form of one Windows-1252 byte (ASCII and the Latin letters
// of the upper half); every other byte is itself.
unsigned char FoldCase8Bit(unsigned char byte);

} // namespace GS
