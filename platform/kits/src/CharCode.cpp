/*
 * Converts text between UTF-16 and two byte encodings: Windows-1252, where only bytes 0x80-0x9F
 * differ from a direct code-unit copy and go through a 32-entry table, and UTF-8. The 8-bit
 * direction comes in two forms: a lenient one that writes '?' for any code unit without a byte,
 * and a strict one that fails instead. Both UTF-8 directions replace malformed input with U+FFFD
 * rather than failing.
 */
#include "GS/CharCode.h"

#include "GS/Exception.h"

namespace GS {

namespace {

// 0x80-0x9F of Windows-1252; the undefined bytes keep their own value.
const char16_t kHighBlock[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

char16_t CharFrom8Bit(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighBlock[byte - 0x80];
    return static_cast<char16_t>(byte);
}

bool CharTo8Bit(char16_t c, unsigned char* byte) {
    // Code units below 0x80 and from 0xA0 to 0xFF equal their byte and convert by a plain cast.
    // Any other code unit must appear in the table; for example, a code unit equal to
    // kHighBlock[3] gives byte 0x83.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        *byte = static_cast<unsigned char>(c);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHighBlock[i] == c) {
            *byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    // A code unit outside both ranges and absent from the table has no byte.
    return false;
}

// A null text gives the empty string whatever length says. Otherwise exactly length bytes are
// read, zero bytes included, one code unit per byte. The code-page argument is ignored.
std::u16string ConvertFrom8Bit(const char* text, std::size_t length, GSCharCode) {
    std::u16string out;
    if (text == nullptr)
        return out;
    GuardAlloc([&] { out.resize(length); });
    for (std::size_t i = 0; i < length; ++i)
        out[i] = CharFrom8Bit(static_cast<unsigned char>(text[i]));
    return out;
}

std::string ConvertTo8BitLenient(const std::u16string& text, GSCharCode) {
    std::string out;
    // Each code unit yields at most one byte, so this reservation covers the whole result.
    GuardAlloc([&] { out.reserve(text.size()); });
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char b = 0;
        if (CharTo8Bit(text[i], &b)) {
            out.push_back(static_cast<char>(b));
            continue;
        }
        out.push_back('?');
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
            ++i;
    }
    return out;
}

// Stops at the first zero code unit. On the first unmappable unit it answers false and leaves *out
// untouched, because the result is built in a local and moved out only after the whole text
// converts.
bool ConvertTo8Bit(const char16_t* text, GSCharCode, std::string* out) {
    if (text == nullptr || out == nullptr)
        return false;
    std::string result;
    for (const char16_t* p = text; *p != 0; ++p) {
        unsigned char b = 0;
        if (!CharTo8Bit(*p, &b))
            return false;
        GuardAlloc([&] { result.push_back(static_cast<char>(b)); });
    }
    *out = std::move(result);
    return true;
}

std::string ConvertToUtf8(const std::u16string& text) {
    std::string out;
    GuardAlloc([&] {
        out.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            char32_t cp = text[i];
            if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
                // Example: the pair 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600,
                // which is written as four bytes.
                cp = 0x10000 + ((char32_t(text[i]) - 0xD800) << 10) +
                     (char32_t(text[i + 1]) - 0xDC00);
                ++i;
            } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
                // A lone surrogate is not encoded by itself; it becomes U+FFFD, which takes three
                // bytes.
                cp = 0xFFFD;
            }
            if (cp < 0x80) {
                out.push_back(static_cast<char>(cp));
            } else if (cp < 0x800) {
                // Example: U+00E9 gives 0xC3 0xA9.
                out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
                out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
            } else if (cp < 0x10000) {
                out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
                out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
            } else {
                out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
                out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
            }
        }
    });
    return out;
}

std::u16string ConvertFromUtf8(const std::string& text) {
    std::u16string out;
    GuardAlloc([&] {
        out.reserve(text.size());
        const std::size_t n = text.size();
        std::size_t i = 0;
        while (i < n) {
            const unsigned char b0 = static_cast<unsigned char>(text[i]);
            std::size_t len = 0;
            char32_t cp = 0;
            char32_t min = 0;
            if (b0 < 0x80) {
                out.push_back(b0);
                ++i;
                continue;
            } else if (b0 >= 0xC2 && b0 <= 0xDF) {
                len = 2, cp = b0 & 0x1F, min = 0x80;
            } else if (b0 >= 0xE0 && b0 <= 0xEF) {
                len = 3, cp = b0 & 0x0F, min = 0x800;
            } else if (b0 >= 0xF0 && b0 <= 0xF4) {
                len = 4, cp = b0 & 0x07, min = 0x10000;
            } else {
                out.push_back(0xFFFD);
                ++i;
                continue;
            }
            std::size_t k = 1;
            for (; k < len && i + k < n; ++k) {
                const unsigned char b = static_cast<unsigned char>(text[i + k]);
                if ((b & 0xC0) != 0x80)
                    break;
                cp = (cp << 6) | (b & 0x3F);
            }
            // Rejects truncated sequences, overlong forms (0xE0 0x80 0x80 decodes to 0, below min
            // 0x800), values past U+10FFFF and encoded surrogates.
            if (k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                out.push_back(0xFFFD);
                // A truncated sequence skips only its lead and the continuation bytes it did read,
                // so the byte that broke it is decoded afresh. A complete but invalid sequence
                // skips all len bytes.
                i += (k < len) ? k : len;
                continue;
            }
            if (cp < 0x10000) {
                out.push_back(static_cast<char16_t>(cp));
            } else {
                // Example: 0x1F600 - 0x10000 = 0xF600 gives the pair 0xD83D 0xDE00.
                cp -= 0x10000;
                out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
                out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
            }
            i += len;
        }
    });
    return out;
}

} // namespace GS
