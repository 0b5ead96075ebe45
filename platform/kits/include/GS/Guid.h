// 128-bit identifier of the base kit. Holds the 16 bytes of an API_Guid as
// they are stored; the text form is "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
// (upper-case hex), whose groups are the fields of API_Guid.
#pragma once

#include "GS/Hasher.h"
#include "GS/UniString.h"
#include "acapi/HostTypes.h"

#include <cstdint>

namespace GS {

class Guid {
  public:
    // The null GUID.
    Guid() = default;
    // Text "{8-4-4-4-12}" with or without the braces, hex digits in any case;
    // any other text gives the null GUID.
    explicit Guid(const char* text);
    explicit Guid(const UniString& text);
    explicit Guid(const API_Guid& guid) : bytes_(guid) {}

    // Parses text as the constructor does; false (and *out unchanged) when
    // the text is not a GUID.
    static bool Parse(const char* text, Guid* out);

    UniString ToUniString() const;
    // The text form as 8-bit ASCII.
    std::string ToString() const;

    API_Guid ToAPIGuid() const { return bytes_; }
    // Word i (0 to 3) of the stored 16 bytes, in memory order and host byte
    // order; 0 for any other i.
    uint32_t GetWord(uint32_t i) const;

    bool IsNull() const { return bytes_ == APINULLGuid; }
    void SetNull() { bytes_ = APINULLGuid; }

    bool operator==(const Guid& o) const { return bytes_ == o.bytes_; }
    bool operator!=(const Guid& o) const { return !(bytes_ == o.bytes_); }
    // Byte order of the stored bytes.
    bool operator<(const Guid& o) const;

  private:
    API_Guid bytes_ = APINULLGuid;
};

inline Guid APIGuid2GSGuid(const API_Guid& guid) {
    return Guid(guid);
}
inline API_Guid GSGuid2APIGuid(const Guid& guid) {
    return guid.ToAPIGuid();
}

template <> struct Hasher<Guid> {
    std::size_t operator()(const Guid& g) const {
        const API_Guid a = g.ToAPIGuid();
        return HashBytes(&a, sizeof a);
    }
};

} // namespace GS
