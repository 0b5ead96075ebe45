#include "JsonNumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr double kTwoTo53 = 9007199254740992.0;
constexpr int kFigures = 17;
constexpr std::uint64_t kTenTo8 = 100000000ull;
constexpr std::uint64_t kTenTo16 = 10000000000000000ull;
constexpr std::uint64_t kTenTo17 = 100000000000000000ull;
// Powers of five up to here keep the product with a 53-bit mantissa within
// 128 bits.
constexpr int kMaxScale = 32;

using Wide = unsigned __int128;

struct PowersOfFive {
    Wide power[kMaxScale + 1] = {};
    constexpr PowersOfFive() {
        power[0] = 1;
        for (int i = 1; i <= kMaxScale; ++i)
            power[i] = power[i - 1] * 5;
    }
};
constexpr PowersOfFive kPowersOfFive;

constexpr char kDigitPairs[] = "00010203040506070809"
                               "10111213141516171819"
                               "20212223242526272829"
                               "30313233343536373839"
                               "40414243444546474849"
                               "50515253545556575859"
                               "60616263646566676869"
                               "70717273747576777879"
                               "80818283848586878889"
                               "90919293949596979899";

// The digits of v, most significant first; answers the end.
char* WriteDigits(std::uint64_t v, char* out) {
    char buffer[20];
    char* p = buffer + sizeof buffer;
    while (v >= 100) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (v % 100), 2);
        v /= 100;
    }
    if (v >= 10) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * v, 2);
    } else {
        *--p = static_cast<char>('0' + v);
    }
    const std::size_t n = static_cast<std::size_t>(buffer + sizeof buffer - p);
    std::memcpy(out, p, n);
    return out + n;
}

// v below 10^8 as exactly eight digits, with leading zeros.
void WriteEightDigits(std::uint32_t v, char* out) {
    for (int i = 6; i >= 0; i -= 2) {
        std::memcpy(out + i, kDigitPairs + 2 * (v % 100), 2);
        v /= 100;
    }
}

// floor(e * log10(2)) for |e| below 1650.
int FloorLog10OfPowerOfTwo(int e) {
    return (e * 78913) >> 18;
}

// round(mantissa * 2^exponent * 10^scale), ties to even; false when the
// scale is outside the table.
bool ScaledRound(std::uint64_t mantissa, int exponent, int scale, std::uint64_t& rounded) {
    if (scale < 0 || scale > kMaxScale)
        return false;
    const Wide product = static_cast<Wide>(mantissa) * kPowersOfFive.power[scale];
    const int shift = exponent + scale;
    if (shift >= 0) {
        // A whole number of at most 17 digits here: no bits to round.
        rounded = static_cast<std::uint64_t>(product << shift);
        return true;
    }
    const int right = -shift;
    if (right >= 128)
        return false;
    Wide q = product >> right;
    const Wide rest = product - (q << right);
    const Wide half = static_cast<Wide>(1) << (right - 1);
    if (rest > half || (rest == half && (q & 1) != 0))
        ++q;
    rounded = static_cast<std::uint64_t>(q);
    return true;
}

// positive x as 17 significant digits (digits in [10^16, 10^17)) and the
// decimal exponent of the first; false where the table does not reach.
bool SeventeenFigures(double x, std::uint64_t& digits, int& exponent10) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    if (biased == 0)
        return false; // subnormal
    const std::uint64_t mantissa = (bits & ((1ull << 52) - 1)) | (1ull << 52);
    const int exponent = biased - 1075;
    // floor(log10 x) or one less.
    int k = FloorLog10OfPowerOfTwo(exponent + 52);
    for (int attempt = 0; attempt < 2; ++attempt, ++k) {
        std::uint64_t d = 0;
        if (!ScaledRound(mantissa, exponent, kFigures - 1 - k, d))
            return false;
        if (d < kTenTo17) {
            digits = d;
            exponent10 = k;
            return d >= kTenTo16;
        }
    }
    return false;
}

// "%.17g" of positive x from its 17 figures: fixed for exponents from -4 to
// 16, else d.ddde[+-]xx; trailing zeros and a bare point dropped.
char* WriteFigures(std::uint64_t digits, int exponent10, char* out) {
    // The first figure, then two runs of eight.
    char figures[kFigures];
    const std::uint64_t first = digits / kTenTo16;
    const std::uint64_t rest = digits % kTenTo16;
    figures[0] = static_cast<char>('0' + first);
    WriteEightDigits(static_cast<std::uint32_t>(rest / kTenTo8), figures + 1);
    WriteEightDigits(static_cast<std::uint32_t>(rest % kTenTo8), figures + 9);
    int used = kFigures;
    while (used > 1 && figures[used - 1] == '0')
        --used;
    if (exponent10 >= -4 && exponent10 < kFigures) {
        if (exponent10 >= 0) {
            const int whole = exponent10 + 1;
            std::memcpy(out, figures, static_cast<std::size_t>(whole));
            out += whole;
            if (used > whole) {
                *out++ = '.';
                std::memcpy(out, figures + whole, static_cast<std::size_t>(used - whole));
                out += used - whole;
            }
        } else {
            *out++ = '0';
            *out++ = '.';
            for (int i = -1; i > exponent10; --i)
                *out++ = '0';
            std::memcpy(out, figures, static_cast<std::size_t>(used));
            out += used;
        }
        return out;
    }
    *out++ = figures[0];
    if (used > 1) {
        *out++ = '.';
        std::memcpy(out, figures + 1, static_cast<std::size_t>(used - 1));
        out += used - 1;
    }
    *out++ = 'e';
    *out++ = exponent10 < 0 ? '-' : '+';
    const int e = exponent10 < 0 ? -exponent10 : exponent10;
    if (e < 10)
        *out++ = '0';
    return WriteDigits(static_cast<std::uint64_t>(e), out);
}

} // namespace

char* WriteJsonNumber(double x, char* out) {
    if (std::fabs(x) < kTwoTo53) {
        const std::int64_t whole = static_cast<std::int64_t>(x);
        if (static_cast<double>(whole) == x) {
            if (std::signbit(x))
                *out++ = '-';
            return WriteDigits(static_cast<std::uint64_t>(whole < 0 ? -whole : whole), out);
        }
    }
    std::uint64_t digits = 0;
    int exponent10 = 0;
    if (x != 0 && SeventeenFigures(std::fabs(x), digits, exponent10)) {
        if (x < 0)
            *out++ = '-';
        return WriteFigures(digits, exponent10, out);
    }
    return std::to_chars(out, out + kJsonNumberRoom, x, std::chars_format::general, kFigures).ptr;
}
