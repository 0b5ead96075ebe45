// Unicode string of the base kit: UTF-16 text held by value.
// 8-bit texts are Windows-1252 (see GS/CharCode.h).
#pragma once

#include "GS/CharCode.h"
#include "GS/Exception.h"
#include "GS/Hasher.h"

#include <cstdint>
#include <string>

namespace GS {

class UniString {
  public:
    UniString() = default;
    // 8-bit text (zero-terminated; null gives the empty string).
    UniString(const char* text, GSCharCode code = CC_Default);
    // 8-bit text of length bytes.
    UniString(const char* text, std::size_t length, GSCharCode code);
    // UTF-16 text (zero-terminated; null gives the empty string).
    UniString(const char16_t* text);
    UniString(const char16_t* text, std::size_t length);
    explicit UniString(std::u16string text);

    static UniString FromUtf8(const std::string& utf8);
    std::string ToUtf8() const;

    // 8-bit form; unmappable characters become '?'.
    std::string ToCStr(GSCharCode code = CC_Default) const;
    // Zero-terminated UTF-16; valid until the string changes.
    const char16_t* ToUStr() const { return text_.c_str(); }
    const std::u16string& ToU16String() const { return text_; }

    // Strict 8-bit conversion: fails on unmappable characters.
    static bool ConvertTo8Bit(const char16_t* text, GSCharCode code, std::string* out) {
        return GS::ConvertTo8Bit(text, code, out);
    }

    uint32_t GetLength() const { return static_cast<uint32_t>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    void Clear() { text_.clear(); }
    // Code unit i; i must be below GetLength().
    char16_t operator[](uint32_t i) const;

    UniString& Append(const UniString& other);
    UniString& operator+=(const UniString& other) { return Append(other); }

    bool operator==(const UniString& o) const { return text_ == o.text_; }
    bool operator!=(const UniString& o) const { return text_ != o.text_; }
    bool operator<(const UniString& o) const { return text_ < o.text_; }

  private:
    std::u16string text_;
};

UniString operator+(const UniString& a, const UniString& b);

template <> struct Hasher<UniString> {
    std::size_t operator()(const UniString& s) const {
        return std::hash<std::u16string>()(s.ToU16String());
    }
};

} // namespace GS
