#include "project/JsonText.h"

#include "GS/CharCode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace hostsim {

void JsonText::Grow(std::size_t n) {
    buf_.resize(std::max(buf_.size() * 2, used_ + n + 4096));
}

void JsonText::DeepLine(std::size_t n) {
    char* at = Room(n);
    at[0] = '\n';
    std::memset(at + 1, ' ', n - 1);
    used_ += n;
}

void JsonText::Number(double d) {
    char* at = Room(32);
    // Whole numbers below 2^53: the integer converts back to the same value.
    if (std::fabs(d) < 9007199254740992.0) {
        const auto whole = static_cast<int64_t>(d);
        if (static_cast<double>(whole) == d) {
            if (whole == 0 && std::signbit(d)) {
                std::memcpy(at, "-0", 2);
                used_ += 2;
            } else if (static_cast<uint64_t>(whole) < 10) {
                *at = static_cast<char>('0' + whole);
                ++used_;
            } else {
                used_ += static_cast<std::size_t>(std::to_chars(at, at + 32, whole).ptr - at);
            }
            return;
        }
    }
    if (!std::isfinite(d)) {
        used_ += static_cast<std::size_t>(std::snprintf(at, 32, "%.17g", d));
        return;
    }
    used_ += static_cast<std::size_t>(
        std::to_chars(at, at + 32, d, std::chars_format::general, 17).ptr - at);
}

namespace {

// picojson's escape of c, or null when c is written as it is.
const char* Escape(unsigned char c) {
    switch (c) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '/':
        return "\\/";
    case '\b':
        return "\\b";
    case '\f':
        return "\\f";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        return nullptr;
    }
}

bool Plain(unsigned char c) {
    return c >= 0x20 && c != 0x7f && c != '"' && c != '\\' && c != '/';
}

} // namespace

namespace {

// Writes the units as a quoted JSON text from `at` (six bytes at most for
// each unit, and the quotes); each unit below 0x100 is one character.
// Answers the end of what it wrote.
template <typename Unit> char* WriteQuoted(char* at, const Unit* unit, const Unit* end) {
    *at++ = '"';
    for (; unit != end; ++unit) {
        const auto c = static_cast<unsigned char>(*unit);
        if (Plain(c)) {
            *at++ = static_cast<char>(c);
        } else if (const char* e = Escape(c)) {
            *at++ = e[0];
            *at++ = e[1];
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            std::memcpy(at, buf, 6);
            at += 6;
        }
    }
    *at++ = '"';
    return at;
}

} // namespace

void JsonText::String(std::string_view s) {
    char* const start = Room(s.size() * 6 + 2);
    used_ += static_cast<std::size_t>(WriteQuoted(start, s.data(), s.data() + s.size()) - start);
}

void JsonText::String(const std::u16string& s) {
    for (const char16_t u : s)
        if (u >= 0x80) {
            String(std::string_view(GS::ConvertToUtf8(s)));
            return;
        }
    // Each unit a character of its own.
    char* const start = Room(s.size() * 6 + 2);
    used_ += static_cast<std::size_t>(WriteQuoted(start, s.data(), s.data() + s.size()) - start);
}

} // namespace hostsim
