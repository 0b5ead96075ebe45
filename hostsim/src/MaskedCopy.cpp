/*
 * Copies the bytes a mask marks from one buffer into another, eight bytes at a time, with a byte
 * loop for the remainder; an all-zero mask word skips its eight bytes.
 */
#include "MaskedCopy.h"

#include <cstdint>
#include <cstring>

namespace hostsim {

namespace {

// 0xFF in each byte of w that is not zero, 0x00 in the others.
uint64_t NonZeroBytes(uint64_t w) {
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    // Adding 0x7F to a byte's low seven bits sets its top bit exactly when those bits are
    // non-zero, and never carries into the next byte (0x7F + 0x7F = 0xFE). OR-ing in w catches
    // bytes whose only set bit is the top one. For example, 0x01 gives 0x80, 0x80 gives 0x80 and
    // 0x00 gives 0x00.
    const uint64_t high = (((w & low7) + low7) | w) & ~low7;
    return (high >> 7) * 0xFF;
}

} // namespace

void CopyMaskedBytes(unsigned char* out, const unsigned char* in, const unsigned char* mask,
                     std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t m = 0;
        std::memcpy(&m, mask + i, 8);
        if (m == 0)
            continue;
        uint64_t from = 0;
        uint64_t to = 0;
        std::memcpy(&from, in + i, 8);
        std::memcpy(&to, out + i, 8);
        const uint64_t take = NonZeroBytes(m);
        to = (to & ~take) | (from & take);
        std::memcpy(out + i, &to, 8);
    }
    for (; i < n; ++i)
        if (mask[i] != 0)
            out[i] = in[i];
}

} // namespace hostsim
