/*
 * Keeps text as UTF-16 in text_, converts to and from 8-bit and UTF-8 through conversion helpers,
 * and routes copies and appends through GuardAlloc.
 */
#include "GS/UniString.h"

#include "GS/Exception.h"

#include <cstring>

namespace GS {

UniString::UniString(const char* text, GSCharCode code)
    : text_(text != nullptr ? ConvertFrom8Bit(text, std::strlen(text), code) : std::u16string()) {}

// A null text converts zero characters, whatever length says.
UniString::UniString(const char* text, std::size_t length, GSCharCode code)
    : text_(ConvertFrom8Bit(text, text != nullptr ? length : 0, code)) {}

// A null pointer leaves the string empty.
UniString::UniString(const char16_t* text) {
    if (text != nullptr)
        GuardAlloc([&] { text_ = text; });
}

UniString::UniString(const char16_t* text, std::size_t length) {
    if (text != nullptr)
        GuardAlloc([&] { text_.assign(text, length); });
}

UniString::UniString(std::u16string text) : text_(std::move(text)) {}

UniString UniString::FromUtf8(const std::string& utf8) {
    return UniString(ConvertFromUtf8(utf8));
}

std::string UniString::ToUtf8() const {
    return ConvertToUtf8(text_);
}

std::string UniString::ToCStr(GSCharCode code) const {
    return ConvertTo8BitLenient(text_, code);
}

// An index at or past the size throws IndexOutOfRangeException instead of reading past the end.
char16_t UniString::operator[](uint32_t i) const {
    if (i >= text_.size())
        throw IndexOutOfRangeException();
    return text_[i];
}

UniString& UniString::Append(const UniString& other) {
    GuardAlloc([&] { text_ += other.text_; });
    return *this;
}

// Appends to a copy of a, so neither operand changes.
UniString operator+(const UniString& a, const UniString& b) {
    UniString r(a);
    r.Append(b);
    return r;
}

} // namespace GS
