/*
 * Writes a text into a memo's element ID handle as UTF-16 with a closing zero, making or resizing
 * the handle to fit.
 */
#include "host/ElementInfoText.h"

#include "host/HostCalls.h"

#include <cstring>

bool SetElementInfoText(HostElementMemo& memo, const char* text8) {
    return SetElementInfoText(memo, GS::UniString(text8, CC_Default));
}

bool SetElementInfoText(HostElementMemo& memo, const GS::UniString& wide) {
    // The size counts the closing zero: "ab" needs (2 + 1) * 2 = 6 bytes.
    const int64_t bytes = static_cast<int64_t>((wide.GetLength() + 1) * sizeof(char16_t));
    if (memo.elemInfoString == nullptr)
        memo.elemInfoString = HostNewHandle(bytes);
    else if (HostResizeHandle(memo.elemInfoString, bytes) != NoError)
        return false;
    // A handle the host left smaller than asked is refused.
    if (memo.elemInfoString == nullptr || HostHandleSize(memo.elemInfoString) < bytes)
        return false;
    std::memcpy(*memo.elemInfoString, wide.ToUStr(), bytes - sizeof(char16_t));
    reinterpret_cast<char16_t*>(*memo.elemInfoString)[wide.GetLength()] = u'\0';
    return true;
}
