// Plain decimals read by integer arithmetic against strtod, which the
// document reading uses.
#include "DecimalQuotient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>

namespace quolix {
namespace {

// digits and scale of a plain decimal text ("123.45" -> 12345, 2).
struct Plain {
    std::uint64_t digits = 0;
    int scale = 0;
};

Plain ParsePlain(const std::string& text) {
    Plain p;
    bool point = false;
    for (const char c : text) {
        if (c == '.') {
            point = true;
            continue;
        }
        p.digits = p.digits * 10 + static_cast<std::uint64_t>(c - '0');
        if (point)
            ++p.scale;
    }
    return p;
}

std::uint64_t Bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Checks text (unsigned, at most 19 digits) against strtod; counts the
// texts the fast reading declined.
void ExpectAsStrtod(const std::string& text, int& declined) {
    const Plain p = ParsePlain(text);
    const std::optional<double> v = DecimalQuotient(p.digits, p.scale);
    if (!v) {
        ++declined;
        return;
    }
    const double reference = std::strtod(text.c_str(), nullptr);
    EXPECT_EQ(Bits(reference), Bits(*v)) << text;
}

TEST(DecimalQuotientTest, ListedTextsReadAsStrtodOrDeclined) {
    struct Case {
        const char* text;
        bool read;
    };
    const Case cases[] = {{"0", true},
                          {"0.0000000000000000000000000", true},
                          {"1", true},
                          {"0.29999999999999999", true},
                          {"0.050000000000000003", true},
                          {"2.2000000000000002", true},
                          {"0.99999999999999989", true},
                          {"1.8369701987210297", true},
                          {"9007199254740993", true},
                          {"9007199254740995", true},
                          {"4503599627370497.5", true},
                          {"4503599627370496.5", true},
                          {"2251799813685248.25", true},
                          {"2251799813685248.75", true},
                          {"0.000000000000000000000000001", true},
                          {"0.9999999999999999999", true},
                          {"1234567890123456.789", true},
                          {"144115188075855871", true},
                          // 2^57 and beyond without a point, scales beyond 27.
                          {"144115188075855872", false},
                          {"9999999999999999999", false},
                          {"0.0000000000000000000000009999", false}};
    for (const Case& c : cases) {
        int declined = 0;
        ExpectAsStrtod(c.text, declined);
        EXPECT_EQ(c.read ? 0 : 1, declined) << c.text;
    }
    EXPECT_FALSE(DecimalQuotient(1, -1));
}

// Random digit strings of 1 to 19 figures with the point anywhere.
TEST(DecimalQuotientTest, RandomDigitStringsReadAsStrtod) {
    std::mt19937_64 random(7301);
    int declined = 0;
    for (int i = 0; i < 200000; ++i) {
        const int figures = 1 + static_cast<int>(random() % 19);
        std::string text;
        for (int k = 0; k < figures; ++k)
            text += static_cast<char>('0' + random() % 10);
        const int point = static_cast<int>(random() % static_cast<std::uint64_t>(figures + 1));
        if (point < figures)
            text.insert(static_cast<std::size_t>(point == 0 ? 0 : point), point == 0 ? "0." : ".");
        ExpectAsStrtod(text, declined);
    }
    // Only long whole parts are declined.
    EXPECT_LT(declined, 200000 / 20);
}

// The texts the requests carry: doubles written with 17 significant digits,
// and exact midpoints between neighbouring doubles, where rounding to even
// decides.
TEST(DecimalQuotientTest, WrittenDoublesAndMidpointsReadAsStrtod) {
    std::mt19937_64 random(2612);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int declined = 0;
    char buffer[64];
    for (int i = 0; i < 100000; ++i) {
        const double v = unit(random) * std::pow(10.0, static_cast<int>(random() % 10) - 3);
        std::snprintf(buffer, sizeof buffer, "%.17f", v);
        // Keep at most 19 figures after the leading zeros.
        std::string text = buffer;
        const std::size_t first = text.find_first_not_of("0.");
        if (first != std::string::npos && text.size() - first > 19)
            text.resize(first + 19);
        if (text.find('.') != std::string::npos && text.size() - 1 > 19)
            continue;
        ExpectAsStrtod(text, declined);
    }
    for (int i = 0; i < 100000; ++i) {
        // Between 2^49 and 2^53 a midpoint has at most four decimals.
        const int exponent = 49 + static_cast<int>(random() % 4);
        const double low = std::ldexp(1.0, exponent) + static_cast<double>(random() % (1ull << 40));
        const double high = std::nextafter(low, 1e300);
        const long double middle = (static_cast<long double>(low) + high) / 2;
        std::snprintf(buffer, sizeof buffer, "%.4Lf", middle);
        std::string text = buffer;
        text.erase(text.find_last_not_of('0') + 1);
        ExpectAsStrtod(text, declined);
    }
    EXPECT_EQ(0, declined);
}

} // namespace
} // namespace quolix
