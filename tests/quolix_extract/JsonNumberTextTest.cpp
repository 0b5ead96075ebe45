// Numbers written by digit arithmetic against std::to_chars, which writes
// them as picojson does.
#include "JsonNumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// "%.f" for whole numbers below 2^53, else "%.17g", by the standard library.
std::string Reference(double x) {
    char buffer[64];
    double whole = 0.0;
    const bool integral = std::fabs(x) < 9007199254740992.0 && std::modf(x, &whole) == 0.0;
    const std::to_chars_result r =
        integral ? std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 0)
                 : std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 17);
    return std::string(buffer, r.ptr);
}

std::string Written(double x) {
    char buffer[kJsonNumberRoom];
    return std::string(buffer, WriteJsonNumber(x, buffer));
}

double FromBits(std::uint64_t bits) {
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

TEST(JsonNumberText, ListedNumbersAsTheStandardLibrary) {
    const double numbers[] = {
        0.0, -0.0, 1.0, -3.0, 0.1, 0.3, -0.29999999999999999, 2.5, 1e-4, 0.000123456789, 1e-5,
        -2.5e-7, 1.3471114790620887e-16, 6.123233995736766e-17, 1e-300, 5e-324,
        4.9406564584124654e-320, 9007199254740991.0, 9007199254740992.0, 9007199254740994.0, 1e16,
        99999999999999984.0, 1e17, 1e22, -1e22, 1.7976931348623157e308,
        // Ties at the 17th figure: 10000000000000002.5 and
        // 10000000000000003.5 tenths.
        1000000000000000.25, 1000000000000000.375, 1000000000000000.125, 0.99999999999999989,
        0.99999999999999994, 9.9999999999999982, std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min()};
    for (const double x : numbers) {
        EXPECT_EQ(Reference(x), Written(x)) << x;
        EXPECT_EQ(Reference(-x), Written(-x)) << -x;
    }
}

// Random bit patterns over every exponent, and random values of the sizes the
// answers carry (whole, halves, coordinates in metres).
TEST(JsonNumberText, RandomNumbersAsTheStandardLibrary) {
    std::mt19937_64 random(913);
    for (int i = 0; i < 300000; ++i) {
        const double x = FromBits(random());
        if (!std::isfinite(x))
            continue;
        ASSERT_EQ(Reference(x), Written(x)) << x;
    }
    std::uniform_real_distribution<double> metres(-100.0, 100.0);
    for (int i = 0; i < 300000; ++i) {
        const double x = metres(random) * std::pow(10.0, static_cast<int>(random() % 40) - 20);
        ASSERT_EQ(Reference(x), Written(x)) << x;
        const double rounded = std::round(x * 8) / 8;
        ASSERT_EQ(Reference(rounded), Written(rounded)) << rounded;
    }
}

// Values whose 18th figure is exactly 5: odd multiples of 2^-(1 + s) near
// 10^(16 - s), where rounding to even decides the 17th figure.
TEST(JsonNumberText, TiesRoundToEven) {
    std::mt19937_64 random(5150);
    for (int scale = 1; scale <= 3; ++scale) {
        const double step = std::ldexp(1.0, -1 - scale);
        const double low = std::pow(10.0, 16 - scale);
        for (int i = 0; i < 20000; ++i) {
            const double x = low + step * static_cast<double>(2 * (random() % 1000000) + 1);
            ASSERT_EQ(Reference(x), Written(x)) << x;
        }
    }
}

} // namespace
