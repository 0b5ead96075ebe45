// The word-wise masked copy gives the same bytes as copying byte by byte.
#include "MaskedCopy.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

std::vector<unsigned char> ByteByByte(std::vector<unsigned char> out,
                                      const std::vector<unsigned char>& in,
                                      const std::vector<unsigned char>& mask, std::size_t from,
                                      std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (mask[from + i] != 0)
            out[from + i] = in[from + i];
    return out;
}

} // namespace

TEST(MaskedCopyTest, SameBytesAsByteByByte) {
    std::mt19937 random(7);
    // Mask bytes that are zero, one bit, the high bit alone, or all set, so
    // each byte of a word is decided on its own.
    const unsigned char maskBytes[] = {0x00, 0x00, 0x01, 0x80, 0x7F, 0xFF, 0x10, 0xFE};
    for (int round = 0; round < 2000; ++round) {
        const std::size_t size = 1 + random() % 300;
        std::vector<unsigned char> out(size), in(size), mask(size);
        const bool runs = round % 3 == 0; // long runs of set and unset bytes, as masks have
        unsigned char run = 0;
        for (std::size_t i = 0; i < size; ++i) {
            out[i] = static_cast<unsigned char>(random());
            in[i] = static_cast<unsigned char>(random());
            if (!runs || random() % 16 == 0)
                run = maskBytes[random() % sizeof maskBytes];
            mask[i] = run;
        }
        const std::size_t from = random() % size;
        const std::size_t n = random() % (size - from + 1);
        const auto expected = ByteByByte(out, in, mask, from, n);
        hostsim::CopyMaskedBytes(out.data() + from, in.data() + from, mask.data() + from, n);
        ASSERT_EQ(out, expected) << "round " << round << ", bytes " << from << " to " << from + n;
    }
}
