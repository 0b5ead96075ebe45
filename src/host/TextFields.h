// Copying a text into a fixed UTF-16 field of a host record.
#pragma once

#include "GS/UniString.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

// Copies as much of text as fits before the field's terminator.
template <std::size_t N> void CopyToField(const GS::UniString& text, char16_t (&field)[N]) {
    const std::size_t n = std::min<std::size_t>(text.GetLength(), N - 1);
    std::memcpy(field, text.ToUStr(), n * sizeof(char16_t));
    field[n] = u'\0';
}
