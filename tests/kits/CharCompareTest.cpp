/*
 * Runs a table of string pairs through CHCompareASCII and CHEqualCStrings, with and without case.
 * Only the sign of the comparison is checked, and equality must hold exactly when that sign is
 * zero. Bytes compare unsigned, so high bytes sort after ASCII. The case-insensitive pairs include
 * upper-half letters, and a non-letter is checked not to be folded.
 */
#include "GS/CharCompare.h"

#include <gtest/gtest.h>

namespace {

struct CompareCase {
    const char* a;
    const char* b;
    GS::CaseSensitivity cs;
    int sign;
};

TEST(CharCompare, OrdersBytesUnsignedWithOrWithoutCase) {
    const CompareCase cases[] = {
        {"", "", GS::CaseSensitive, 0},
        {"", "a", GS::CaseSensitive, -1},
        {"abc", "ab", GS::CaseSensitive, 1},
        {"B", "a", GS::CaseSensitive, -1},
        {"B", "a", GS::CaseInsensitive, 1},
        {"Stahl", "sTAHL", GS::CaseInsensitive, 0},
        {"Stahl", "sTAHL", GS::CaseSensitive, -1},
        {"\xC4", "\xE4", GS::CaseInsensitive, 0},  // Ä ä
        {"\x8A", "\x9A", GS::CaseInsensitive, 0},  // Š š
        {"\x9F", "\xFF", GS::CaseInsensitive, 0},  // Ÿ ÿ
        {"\xD7", "\xF7", GS::CaseInsensitive, -1}, // × is no letter
        {"z", "\xE4", GS::CaseSensitive, -1},      // high bytes sort last
    };
    for (const CompareCase& c : cases) {
        const int got = CHCompareASCII(c.a, c.b, c.cs);
        // (got > 0) − (got < 0) turns any magnitude into −1, 0 or 1.
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
        EXPECT_EQ(CHEqualCStrings(c.a, c.b, c.cs), c.sign == 0);
    }
}

} // namespace
