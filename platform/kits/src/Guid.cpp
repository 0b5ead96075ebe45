/*
 * Parses and formats textual GUIDs of 8-4-4-4-12 hex digits, optionally wrapped in braces, to and
 * from the API_Guid held in bytes_. Parse writes its output only after the whole text has been
 * read, so a failed parse leaves the target as it was. Both constructors rely on this and ignore
 * the result. ToString always gives the braced, uppercase form, which Parse accepts back.
 */
#include "GS/Guid.h"

#include <cstdio>
#include <cstring>

namespace GS {

namespace {

// Returns the value of one hex digit of either case, or -1 for anything else.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads digits hex digits at p into *value.
bool ReadHex(const char* p, int digits, uint32_t* value) {
    uint32_t v = 0;
    for (int i = 0; i < digits; ++i) {
        const int h = HexValue(p[i]);
        if (h < 0)
            return false;
        // Digits are read most significant first, so "1A" gives 0x1A; eight digits fill the 32
        // bits exactly.
        v = (v << 4) | static_cast<uint32_t>(h);
    }
    *value = v;
    return true;
}

} // namespace

Guid::Guid(const char* text) {
    Parse(text, this);
}

Guid::Guid(const UniString& text) {
    std::string ascii;
    // The text is parsed only when the conversion succeeds with one byte per character.
    if (ConvertTo8Bit(text.ToUStr(), CC_Default, &ascii) && ascii.size() == text.GetLength())
        Parse(ascii.c_str(), this);
}

bool Guid::Parse(const char* text, Guid* out) {
    if (text == nullptr || out == nullptr)
        return false;
    std::size_t len = std::strlen(text);
    // Braces are accepted only as a pair around exactly 36 characters.
    if (len == 38) {
        if (text[0] != '{' || text[37] != '}')
            return false;
        ++text;
        len = 36;
    }
    if (len != 36)
        return false;
    // The hyphens must sit between the groups; the hex reads below skip over them.
    if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return false;

    API_Guid g{};
    uint32_t v = 0;
    if (!ReadHex(text, 8, &v))
        return false;
    g.time_low = v;
    if (!ReadHex(text + 9, 4, &v))
        return false;
    g.time_mid = static_cast<uint16_t>(v);
    if (!ReadHex(text + 14, 4, &v))
        return false;
    g.time_hi_and_version = static_cast<uint16_t>(v);
    // The fourth group is read as two separate bytes and the last twelve digits as six bytes.
    if (!ReadHex(text + 19, 2, &v))
        return false;
    g.clock_seq_hi_and_reserved = static_cast<uint8_t>(v);
    if (!ReadHex(text + 21, 2, &v))
        return false;
    g.clock_seq_low = static_cast<uint8_t>(v);
    for (int i = 0; i < 6; ++i) {
        if (!ReadHex(text + 24 + 2 * i, 2, &v))
            return false;
        g.node[i] = static_cast<uint8_t>(v);
    }
    out->bytes_ = g;
    return true;
}

std::string Guid::ToString() const {
    const API_Guid& g = bytes_;
    // The 38-character braced form plus its terminator fits in 40 bytes.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(g.time_low), static_cast<unsigned>(g.time_mid),
                  static_cast<unsigned>(g.time_hi_and_version),
                  static_cast<unsigned>(g.clock_seq_hi_and_reserved),
                  static_cast<unsigned>(g.clock_seq_low), static_cast<unsigned>(g.node[0]),
                  static_cast<unsigned>(g.node[1]), static_cast<unsigned>(g.node[2]),
                  static_cast<unsigned>(g.node[3]), static_cast<unsigned>(g.node[4]),
                  static_cast<unsigned>(g.node[5]));
    return buf;
}

UniString Guid::ToUniString() const {
    return UniString(ToString().c_str());
}

uint32_t Guid::GetWord(uint32_t i) const {
    static_assert(sizeof(API_Guid) == 16, "a GUID is 16 bytes");
    // Words 0 to 3 are raw 4-byte slices of the stored bytes in native byte order; any other index
    // gives 0.
    if (i > 3)
        return 0;
    uint32_t w = 0;
    std::memcpy(&w, reinterpret_cast<const unsigned char*>(&bytes_) + 4 * i, sizeof w);
    return w;
}

bool Guid::operator<(const Guid& o) const {
    // Orders by the bytes as stored in memory, so multi-byte fields compare in native byte order
    // and the result need not match the order of their ToString texts.
    return std::memcmp(&bytes_, &o.bytes_, sizeof(API_Guid)) < 0;
}

} // namespace GS
