// The host's own number and GUID texts against the generic formatters they
// replace: the same bytes for every value.
#include "GS/Guid.h"
#include "Text.h"
#include "hostsim/Project.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// The reference text: snprintf with "%.*f", where a negative precision is taken as omitted, which
// means six decimals.
std::string Printf(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

TEST(TextFormatTest, NumbersAsPrintfPrintsThem) {
    // Hand-picked cases: signed zeros, exact and inexact halves, a subnormal, the largest double,
    // infinities and NaNs of both signs.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  1.5,
                                  2.5,
                                  -2.5,
                                  0.125,
                                  0.0005,
                                  1.0005,
                                  2.675,
                                  1e15,
                                  1e22,
                                  -1e300,
                                  1e308,
                                  5e-324,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN()};
    // Fixed seeds make each run check the same values.
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-12, 20);
    for (int i = 0; i < 20000; ++i)
        values.push_back(unit(random) * std::pow(10.0, exponent(random)));
    for (int i = 0; i < 2000; ++i) {
        // Halves at the last printed place: where rounding goes either way.
        const double v = std::round(unit(random) * 1e6) / 1e3 + 0.0005;
        values.push_back(v);
    }
    for (int i = 0; i < 2000; ++i) {
        // Raw 64-bit patterns, so NaNs, infinities and subnormals of both signs turn up.
        uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
    }
    for (const double v : values)
        for (int decimals : {-1, 0, 1, 2, 3, 6, 10})
            ASSERT_EQ(hostsim::FormatNumber(v, decimals), Printf(v, decimals))
                << "value " << v << ", " << decimals << " decimals";
}

TEST(TextFormatTest, GuidsAsTheKitWritesThem) {
    // Zero, all ones, and a GUID mixing zero and nonzero nibbles in every field, which checks
    // leading zeros and letter case.
    std::vector<API_Guid> guids = {
        API_Guid{},
        API_Guid{0x5E1D0001u, 0x4853, 0x4000, 0x80, 0x01, {0x48, 0x4F, 0x53, 0x54, 0x53, 0x4D}},
        API_Guid{0xFFFFFFFFu, 0xFFFF, 0xFFFF, 0xFF, 0xFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        API_Guid{0x0A0B0C0Du, 0x00E0, 0x0F00, 0x01, 0xA0, {0x00, 0x0A, 0xB0, 0x0C, 0xD0, 0x0E}}};
    std::mt19937_64 random(777);
    for (int i = 0; i < 5000; ++i) {
        API_Guid g;
        const uint64_t a = random(), b = random();
        // Sixteen random bytes fill the GUID, eight per memcpy.
        std::memcpy(&g, &a, 8);
        std::memcpy(reinterpret_cast<char*>(&g) + 8, &b, 8);
        guids.push_back(g);
    }
    for (const API_Guid& g : guids)
        ASSERT_EQ(hostsim::GuidToString(g), GS::Guid(g).ToString());
}

} // namespace
