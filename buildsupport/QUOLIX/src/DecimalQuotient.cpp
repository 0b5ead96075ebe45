/*
 * Turns an integer digit string and a decimal scale into the nearest double using only integer
 * arithmetic. It writes digits / 10^scale as (digits * 2^shift / 5^scale) * 2^-(shift + scale),
 * divides in 128 bits, and rounds the quotient to 53 bits, ties to even. It then packs the result
 * directly into IEEE 754 bits.
 */
#include "DecimalQuotient.h"

#include <cstring>

namespace quolix {

namespace {

constexpr int kMaxScale = 27;
constexpr int kMantissaBits = 53;
// The quotient is taken to this many bits at least, two beyond the mantissa
// and its rounding bit.
constexpr int kQuotientBits = 56;
constexpr int kExponentBias = 1023;

// Powers of five up to 5^27, the largest that fits in 64 bits.
constexpr std::uint64_t kPowersOfFive[kMaxScale + 1] = {1ull,
                                                        5ull,
                                                        25ull,
                                                        125ull,
                                                        625ull,
                                                        3125ull,
                                                        15625ull,
                                                        78125ull,
                                                        390625ull,
                                                        1953125ull,
                                                        9765625ull,
                                                        48828125ull,
                                                        244140625ull,
                                                        1220703125ull,
                                                        6103515625ull,
                                                        30517578125ull,
                                                        152587890625ull,
                                                        762939453125ull,
                                                        3814697265625ull,
                                                        19073486328125ull,
                                                        95367431640625ull,
                                                        476837158203125ull,
                                                        2384185791015625ull,
                                                        11920928955078125ull,
                                                        59604644775390625ull,
                                                        298023223876953125ull,
                                                        1490116119384765625ull,
                                                        7450580596923828125ull};

// Undefined for 0; the callers never pass it one, because digits == 0 is answered early and five
// is at least 1.
int BitLength(std::uint64_t v) {
    return 64 - __builtin_clzll(v);
}

int BitLength(unsigned __int128 v) {
    const std::uint64_t high = static_cast<std::uint64_t>(v >> 64);
    return high != 0 ? 64 + BitLength(high) : BitLength(static_cast<std::uint64_t>(v));
}

} // namespace

std::optional<double> DecimalQuotient(std::uint64_t digits, int scale) {
    if (scale < 0 || scale > kMaxScale)
        return std::nullopt;
    if (digits == 0)
        return 0.0;
    // digits / 10^scale = (digits * 2^shift / 5^scale) * 2^-(shift + scale).
    const std::uint64_t five = kPowersOfFive[scale];
    // The numerator gets 56 + BitLength(five) bits, so the quotient lies in (2^55, 2^57). For
    // digits 1 and scale 1, shift = 56 + 3 - 1 = 58, and 2^58 / 5 has 56 bits.
    const int shift = kQuotientBits + BitLength(five) - BitLength(digits);
    // A negative shift means digits has more bits than 56 and those of five together, so the
    // division would give too few bits.
    if (shift < 0)
        return std::nullopt;
    const unsigned __int128 numerator = static_cast<unsigned __int128>(digits) << shift;
    const unsigned __int128 quotient = numerator / five;
    // A nonzero remainder acts as a sticky bit: a dropped part of exactly half that is inexact
    // really lies above half and rounds up.
    const bool inexact = quotient * five != numerator;
    // quotient has 56 or 57 bits: keep 53, round the rest to even.
    const int dropped = BitLength(quotient) - kMantissaBits;
    std::uint64_t mantissa = static_cast<std::uint64_t>(quotient >> dropped);
    const std::uint64_t rest = static_cast<std::uint64_t>(quotient) & ((1ull << dropped) - 1);
    const std::uint64_t half = 1ull << (dropped - 1);
    // For 1 / 10: dropped = 56 - 53 = 3 and exponent = 3 - 58 - 1 = -56, so the result is mantissa
    // * 2^-56, about 0.1.
    int exponent = dropped - shift - scale;
    if (rest > half || (rest == half && (inexact || (mantissa & 1) != 0)))
        ++mantissa;
    // Rounding up 2^53 - 1 carries into bit 53; halving keeps the value and restores 53 bits.
    if (mantissa == 1ull << kMantissaBits) {
        mantissa >>= 1;
        ++exponent;
    }
    // mantissa * 2^exponent with mantissa in [2^52, 2^53): always a normal
    // double here (from about 2^-90 to 2^64).
    const std::uint64_t bits =
        (static_cast<std::uint64_t>(exponent + kMantissaBits - 1 + kExponentBias)
         << (kMantissaBits - 1)) |
        (mantissa & ((1ull << (kMantissaBits - 1)) - 1));
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace quolix
