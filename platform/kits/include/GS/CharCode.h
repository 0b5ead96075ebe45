// 8-bit character codes and conversions.
//
// Every 8-bit text in this system uses one code page: Windows-1252 (Western
// European). CC_Default and CC_WindowsLatin1 (code 99) both name it; any other
// code value is treated as that page too.
//
// Byte -> UTF-16: 0x00-0x7F and 0xA0-0xFF map to U+0000-U+007F and
// U+00A0-U+00FF; 0x80-0x9F map to the Windows-1252 characters (0x80 -> U+20AC
// euro sign, ...). The five bytes that Windows-1252 leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value (U+0081 ...),
// as the Windows code-page table does, so every byte has a character and every
// 8-bit text survives a round trip through UTF-16.
//
// UTF-16 -> byte: the reverse table. Every other character (including every
// character outside the Basic Multilingual Plane and unpaired surrogates) is
// unmappable.
#pragma once

#include <cstdint>
#include <string>

enum GSCharCode : int32_t {
    CC_Default = 0,
    CC_WindowsLatin1 = 99,
};

namespace GS {

// One Windows-1252 byte as a UTF-16 code unit.
char16_t CharFrom8Bit(unsigned char byte);

// The Windows-1252 byte of c; false when c has none.
bool CharTo8Bit(char16_t c, unsigned char* byte);

// 8-bit text (length bytes) -> UTF-16. Never fails.
std::u16string ConvertFrom8Bit(const char* text, std::size_t length, GSCharCode code = CC_Default);

// UTF-16 -> 8-bit; each unmappable character (a surrogate pair counts as one)
// becomes '?'.
std::string ConvertTo8BitLenient(const std::u16string& text, GSCharCode code = CC_Default);

// Strict UTF-16 (zero-terminated) -> 8-bit: false, with *out untouched, when
// text is null or holds an unmappable character.
bool ConvertTo8Bit(const char16_t* text, GSCharCode code, std::string* out);

// UTF-16 -> UTF-8; surrogate pairs become one 4-byte sequence, an unpaired
// surrogate becomes U+FFFD.
std::string ConvertToUtf8(const std::u16string& text);

// UTF-8 -> UTF-16; each malformed sequence becomes U+FFFD.
std::u16string ConvertFromUtf8(const std::string& text);

} // namespace GS
