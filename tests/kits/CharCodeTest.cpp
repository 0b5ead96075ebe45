/*
 * Checks the kit's character conversions: single bytes of the Windows-1252 page to UTF-16 and
 * back, whole strings both strictly and leniently, and UTF-16 to and from UTF-8. The strict
 * converter must leave its output alone on failure. The lenient one writes one question mark per
 * unmappable character. Malformed UTF-8 and unpaired surrogates become U+FFFD.
 */
#include "GS/CharCode.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A byte and the UTF-16 unit it must map to.
struct ByteCase {
    unsigned char byte;
    char16_t unit;
};

class CharCodeTable : public testing::TestWithParam<ByteCase> {};

// Each byte must map to its unit, and the unit must map back to the same byte.
TEST_P(CharCodeTable, ByteMapsToCharacterAndBack) {
    const ByteCase c = GetParam();
    EXPECT_EQ(GS::CharFrom8Bit(c.byte), c.unit);
    unsigned char back = 0;
    ASSERT_TRUE(GS::CharTo8Bit(c.unit, &back));
    EXPECT_EQ(back, c.byte);
}

// The cases cover ASCII, the 0x80..0x9F bytes that name characters outside Latin-1, the upper half
// that matches Latin-1, and the five undefined bytes.
INSTANTIATE_TEST_SUITE_P(Windows1252, CharCodeTable,
                         testing::Values(ByteCase{'A', u'A'}, ByteCase{0x09, u'\t'},
                                         ByteCase{0x7F, 0x007F}, ByteCase{0x80, 0x20AC},
                                         ByteCase{0x8A, 0x0160}, ByteCase{0x99, 0x2122},
                                         ByteCase{0x9F, 0x0178}, ByteCase{0xA0, 0x00A0},
                                         ByteCase{0xE9, 0x00E9}, ByteCase{0xFF, 0x00FF},
                                         // the five undefined bytes keep their value
                                         ByteCase{0x81, 0x0081}, ByteCase{0x8D, 0x008D},
                                         ByteCase{0x8F, 0x008F}, ByteCase{0x90, 0x0090},
                                         ByteCase{0x9D, 0x009D}));

TEST(CharCode, EveryByteHasItsOwnCharacterAndRoundTrips) {
    std::string all;
    // Byte 0 is left out because ConvertTo8Bit below is handed c_str, where a NUL would end the
    // input.
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::u16string wide = GS::ConvertFrom8Bit(all.data(), all.size());
    ASSERT_EQ(wide.size(), all.size());
    // 255 distinct units for 255 bytes: no two bytes share a character, so the mapping can be
    // inverted.
    EXPECT_EQ(std::set<char16_t>(wide.begin(), wide.end()).size(), all.size());

    std::string back;
    ASSERT_TRUE(GS::ConvertTo8Bit(wide.c_str(), CC_WindowsLatin1, &back));
    EXPECT_EQ(back, all);
    EXPECT_EQ(GS::ConvertTo8BitLenient(wide), all);
}

TEST(CharCode, C1ControlsWithoutAByteAreUnmappable) {
    // U+0080 and U+009F are not in the page: 0x80 and 0x9F name other characters.
    for (char16_t c : {char16_t(0x0080), char16_t(0x0085), char16_t(0x009F)}) {
        unsigned char b = 0;
        EXPECT_FALSE(GS::CharTo8Bit(c, &b)) << int(c);
    }
}

TEST(CharCode, StrictConversionFailsOnUnmappableAndLeavesOutput) {
    std::string out = "unchanged";
    // Strict conversion fails on this input, and on a null input, and out must keep its old value
    // both times.
    EXPECT_FALSE(GS::ConvertTo8Bit(u"Gy\u0151r", CC_Default, &out)); // o double acute
    EXPECT_EQ(out, "unchanged");
    EXPECT_FALSE(GS::ConvertTo8Bit(nullptr, CC_Default, &out));
    EXPECT_EQ(out, "unchanged");

    ASSERT_TRUE(GS::ConvertTo8Bit(u"caf\u00e9 \u20ac", CC_WindowsLatin1, &out));
    EXPECT_EQ(out, "caf\xe9 \x80");
    // An empty input succeeds and empties out.
    ASSERT_TRUE(GS::ConvertTo8Bit(u"", CC_Default, &out));
    EXPECT_EQ(out, "");
}

TEST(CharCode, LenientConversionGivesOneQuestionMarkPerCharacter) {
    EXPECT_EQ(GS::ConvertTo8BitLenient(u"Gy\u0151r"), "Gy?r");
    // a surrogate pair is one character
    EXPECT_EQ(GS::ConvertTo8BitLenient(u"a\U0001F600b"), "a?b");
    // unpaired surrogates
    EXPECT_EQ(GS::ConvertTo8BitLenient(std::u16string{u'x', char16_t(0xD800)}), "x?");
    // A lone low surrogate and then a lone high surrogate each become one '?'; the y after them
    // survives.
    EXPECT_EQ(GS::ConvertTo8BitLenient(std::u16string{char16_t(0xDC00), char16_t(0xD800), u'y'}),
              "??y");
    // an embedded NUL stays
    EXPECT_EQ(GS::ConvertTo8BitLenient(std::u16string(u"a\0b", 3)), std::string("a\0b", 3));
}

struct Utf8Case {
    std::u16string wide;
    std::string utf8;
};

class Utf8Table : public testing::TestWithParam<Utf8Case> {};

// Each pair must convert both ways.
TEST_P(Utf8Table, EncodesAndDecodes) {
    EXPECT_EQ(GS::ConvertToUtf8(GetParam().wide), GetParam().utf8);
    EXPECT_EQ(GS::ConvertFromUtf8(GetParam().utf8), GetParam().wide);
}

// The cases cover encodings of one to four bytes, up to the highest BMP unit and the highest code
// point.
INSTANTIATE_TEST_SUITE_P(Valid, Utf8Table,
                         testing::Values(Utf8Case{u"", ""}, Utf8Case{u"abc", "abc"},
                                         Utf8Case{u"\u00e9", "\xc3\xa9"},
                                         Utf8Case{u"\u0151", "\xc5\x91"},
                                         Utf8Case{u"\u20ac", "\xe2\x82\xac"},
                                         Utf8Case{u"\uffff", "\xef\xbf\xbf"},
                                         Utf8Case{u"\U0001F600", "\xf0\x9f\x98\x80"},
                                         Utf8Case{u"\U0010FFFF", "\xf4\x8f\xbf\xbf"}));

// Each unpaired surrogate becomes one U+FFFD, which encodes as the three bytes EF BF BD.
TEST(CharCode, UnpairedSurrogatesBecomeReplacementInUtf8) {
    EXPECT_EQ(GS::ConvertToUtf8(std::u16string{u'a', char16_t(0xD83D), u'b'}), "a\xef\xbf\xbd"
                                                                               "b");
    EXPECT_EQ(GS::ConvertToUtf8(std::u16string{char16_t(0xDE00), char16_t(0xD83D)}),
              "\xef\xbf\xbd\xef\xbf\xbd");
}

TEST(CharCode, MalformedUtf8BecomesReplacement) {
    const std::u16string r(1, char16_t(0xFFFD));
    EXPECT_EQ(GS::ConvertFromUtf8("\xff"), r);
    // The expected counts differ: the overlong pair gives two replacements, while the encoded
    // surrogate, the value above the range and the cut sequence give one each. A cut sequence or
    // stray continuation does not swallow the ASCII byte that follows.
    EXPECT_EQ(GS::ConvertFromUtf8("\xc0\x80"), r + r);     // overlong
    EXPECT_EQ(GS::ConvertFromUtf8("\xed\xa0\x80"), r);     // encoded surrogate
    EXPECT_EQ(GS::ConvertFromUtf8("\xf4\x90\x80\x80"), r); // above U+10FFFF
    EXPECT_EQ(GS::ConvertFromUtf8("\xe2\x82"), r);         // cut at the end
    EXPECT_EQ(GS::ConvertFromUtf8("\xe2\x82"
                                  "A"),
              r + u"A"); // cut by an ASCII byte
    EXPECT_EQ(GS::ConvertFromUtf8("\x80"
                                  "A"),
              r + u"A"); // stray continuation
}

} // namespace
