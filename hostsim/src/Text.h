// Bounded text buffers, file text and small text helpers of the stand-in host.
// UTF-8 / UTF-16 conversions are the kit's (GS/CharCode.h).
#pragma once

#include "acapi/HostTypes.h"

#include <cstddef>
#include <string>

namespace hostsim {

// Text of a zero-terminated UTF-16 buffer of at most cap code units.
std::u16string U16FromBuffer(const char16_t* text, std::size_t cap);
// Copies text with its terminator into buf of cap units; false when it does not fit.
bool U16ToBuffer(const std::u16string& text, char16_t* buf, std::size_t cap);
// Text of a zero-terminated 8-bit buffer of at most cap bytes.
std::string CFromBuffer(const char* text, std::size_t cap);
// "GLIB" for FourCC("GLIB"); unprintable bytes as '?'.
std::string CodeName(GSType code);
std::string FormatNumber(double value, int decimals);
// A host code as the journal prints every code: "0x81060001".
std::string CodeText(GSErrCode code);
// The whole file as bytes; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string* out);

} // namespace hostsim
