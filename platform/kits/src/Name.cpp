#include "IO/Name.h"

namespace IO {

// The extension is whatever follows the last dot: "a.tar.gz" gives "gz"; a name with no dot, or
// with only a leading one, gives an empty string.
GS::UniString Name::GetExtension() const {
    const std::u16string& s = name_.ToU16String();
    const std::size_t dot = s.rfind(u'.');
    if (dot == std::u16string::npos || dot == 0)
        return GS::UniString();
    return GS::UniString(s.substr(dot + 1));
}

} // namespace IO
