#include "RS/ResourceStrings.h"

#include "GS/Exception.h"

#include <vector>

namespace {

constexpr int32_t kFirstCap = 256;
// A module may refuse a buffer that is too small instead of cutting the
// string; a refused fetch is asked once more with this much room.
constexpr int32_t kLargeCap = 1 << 16;
// Longest string the fetch accepts, in UTF-16 code units.
constexpr int32_t kMaxCap = 1 << 20;

} // namespace

GSErrCode RSGetIndUniString(GS::UniString* out, const HostResourceModule* module, int32_t list,
                            int32_t index) {
    if (out == nullptr || module == nullptr || module->GetString == nullptr)
        return APIERR_BADID;
    if (index < 1)
        return APIERR_BADINDEX;

    // A string that fills the buffer may have been cut: fetch it again with
    // more room.
    std::vector<char16_t> buf;
    int32_t cap = kFirstCap;
    for (;;) {
        GS::GuardAlloc([&] { buf.assign(static_cast<std::size_t>(cap), u'\0'); });
        const GSErrCode err = module->GetString(module->context, list, index, buf.data(), cap);
        if (err != NoError) {
            if (cap >= kLargeCap)
                return err;
            cap = kLargeCap;
            continue;
        }
        buf[static_cast<std::size_t>(cap) - 1] = u'\0';
        std::size_t len = 0;
        while (buf[len] != u'\0')
            ++len;
        if (len + 1 < static_cast<std::size_t>(cap)) {
            *out = GS::UniString(buf.data(), len);
            return NoError;
        }
        if (cap >= kMaxCap)
            return APIERR_GENERAL;
        cap *= 2;
    }
}

GSErrCode RSGetIndString(std::string* out8bit, const HostResourceModule* module, int32_t list,
                         int32_t index) {
    if (out8bit == nullptr)
        return APIERR_BADID;
    GS::UniString text;
    const GSErrCode err = RSGetIndUniString(&text, module, list, index);
    if (err == NoError)
        *out8bit = text.ToCStr();
    return err;
}
