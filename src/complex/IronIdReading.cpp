/*
 * Reads an object's ID from the first "strIronID" parameter in its memo, converting the wide text
 * to 8-bit and cutting it to fit the caller's buffer. A first match that is not text answers
 * false, without looking further.
 */
#include "complex/IronIdReading.h"

#include "GS/UniString.h"
#include "RfObjectParameters.h"
#include "host/HostHandle.h"

#include <algorithm>
#include <cstring>
#include <string>

bool ReadFirstIronId(const API_Guid& guid, char* buf, std::size_t size) {
    if (size == 0)
        return false;
    HostMemo memo;
    if (HostGetElementMemo(&guid, memo.Get(), APIMemoMask_AddPars) != NoError)
        return false;
    const int64_t n = RfObjectParameters::ParamCount(*memo);
    for (int64_t i = 0; i < n; ++i) {
        const API_AddParType& p = RfObjectParameters::ParamAt(*memo, i);
        if (!RfObjectParameters::NameIs(p, "strIronID"))
            continue;
        if (RfObjectParameters::KindOf(p) != RfObjectParameters::ParamKind::Text)
            return false;
        // The text may fill its array without a terminator, so the search for the terminator stops
        // at API_UAddParStrLen units.
        const std::size_t len =
            std::find(p.value.uStr, p.value.uStr + API_UAddParStrLen, u'\0') - p.value.uStr;
        const std::string text = GS::UniString(p.value.uStr, len).ToCStr(CC_Default);
        // A 10-byte buffer holds at most 9 characters plus the terminating 0.
        const std::size_t k = std::min(text.size(), size - 1);
        std::memcpy(buf, text.data(), k);
        buf[k] = '\0';
        return true;
    }
    return false;
}
