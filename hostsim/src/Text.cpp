/*
 * Small text helpers without shared state: reading zero-terminated 8-bit and UTF-16 buffers under
 * a cap, writing UTF-16 into a caller's buffer, printing four-character codes, numbers and host
 * codes, and reading a whole file.
 */
#include "Text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace hostsim {

namespace {

// The text before the first terminator among the first cap units of text.
template <class Char> std::basic_string<Char> Bounded(const Char* text, std::size_t cap) {
    // A null buffer reads as empty. Without a terminator reading stops at cap: cap 3 over "abcdef"
    // gives "abc".
    if (text == nullptr)
        return {};
    std::size_t n = 0;
    while (n < cap && text[n] != 0)
        ++n;
    return std::basic_string<Char>(text, n);
}

} // namespace

std::u16string U16FromBuffer(const char16_t* text, std::size_t cap) {
    return Bounded(text, cap);
}

bool U16ToBuffer(const std::u16string& text, char16_t* buf, std::size_t cap) {
    if (buf == nullptr || cap == 0)
        return false;
    // The terminator needs one more unit, so four characters need cap 5. On failure buf[0] is set
    // to 0, so the caller finds an empty string rather than its old text.
    if (text.size() + 1 > cap) {
        buf[0] = 0;
        return false;
    }
    std::copy(text.begin(), text.end(), buf);
    buf[text.size()] = 0;
    return true;
}

std::string CFromBuffer(const char* text, std::size_t cap) {
    return Bounded(text, cap);
}

std::string CodeName(GSType code) {
    std::string s(4, '?');
    for (int i = 0; i < 4; ++i) {
        // The most significant byte comes first, so the letter in bits 24 to 31 is the first
        // character.
        const char c = static_cast<char>((code >> (24 - 8 * i)) & 0xFF);
        s[static_cast<std::size_t>(i)] = (c >= 32 && c < 127) ? c : '?';
    }
    return s;
}

std::string FormatNumber(double value, int decimals) {
    // Fixed notation, as "%.*f" prints it (a negative count means six), and
    // cut to 63 characters the way the old 64-byte buffer cut it.
    char buf[64];
    const int places = decimals < 0 ? 6 : decimals;
    // Only 63 bytes are offered to to_chars; when the number does not fit there, snprintf writes
    // what fits of the same fixed format into 63 characters plus the terminator.
    const auto r =
        std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::fixed, places);
    if (r.ec == std::errc())
        return std::string(buf, static_cast<std::size_t>(r.ptr - buf));
    std::snprintf(buf, sizeof buf, "%.*f", places, value);
    return buf;
}

bool ReadTextFile(const std::string& path, std::string* out) {
    // Binary mode keeps the file's bytes as they are, line endings included.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    *out = ss.str();
    return true;
}

std::string CodeText(GSErrCode code) {
    char buf[16];
    // The code prints as its unsigned 32-bit pattern, always eight hex digits padded with zeros.
    std::snprintf(buf, sizeof buf, "0x%08x", static_cast<unsigned>(code));
    return buf;
}

} // namespace hostsim
