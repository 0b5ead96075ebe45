/*
 * Checks GS::UniString conversions between 8-bit text in a named code page, UTF-16 and UTF-8, and
 * how it handles null input, characters that 8-bit text cannot hold, appending, indexing and
 * length. Each test builds strings directly and compares what the accessors return against literal
 * text, and also round-trips through UTF-8.
 */
#include "GS/UniString.h"

#include <gtest/gtest.h>

namespace {

TEST(UniString, EightBitTextIsWindows1252) {
    const GS::UniString s("Caf\xe9 \x80", CC_WindowsLatin1);
    EXPECT_EQ(s.ToU16String(), u"Caf\u00e9 \u20ac");
    // Each of the six input bytes gives exactly one UTF-16 code unit, including the two bytes
    // above 0x7f.
    EXPECT_EQ(s.GetLength(), 6u);
    EXPECT_EQ(s.ToCStr(), "Caf\xe9 \x80");
    EXPECT_EQ(s.ToUtf8(), "Caf\xc3\xa9 \xe2\x82\xac");
    EXPECT_EQ(GS::UniString::FromUtf8(s.ToUtf8()), s);
}

TEST(UniString, NullTextsGiveTheEmptyString) {
    EXPECT_TRUE(GS::UniString(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_TRUE(GS::UniString(static_cast<const char16_t*>(nullptr)).IsEmpty());
    EXPECT_EQ(GS::UniString().ToUStr()[0], u'\0');
}

TEST(UniString, UnmappableCharactersBecomeQuestionMarksOnlyInToCStr) {
    const GS::UniString s(u"Gy\u0151r");
    EXPECT_EQ(s.ToCStr(), "Gy?r");
    std::string out;
    // ConvertTo8Bit reports the loss by returning false, while ToCStr above substitutes '?'
    // without saying so.
    EXPECT_FALSE(GS::UniString::ConvertTo8Bit(s.ToUStr(), CC_Default, &out));
}

TEST(UniString, AppendAndConcatenate) {
    GS::UniString a("ab");
    const GS::UniString b(u"\u20ac");
    EXPECT_EQ(a + b, GS::UniString(u"ab\u20ac"));
    EXPECT_EQ(a, GS::UniString("ab")); // + leaves its operands
    a.Append(b).Append(GS::UniString("c"));
    EXPECT_EQ(a, GS::UniString("ab\x80"
                               "c"));
    EXPECT_NE(a, b);
    EXPECT_EQ(a[2], u'\u20ac');
    // After the appends `a` holds four code units, so index 4 is one past the end.
    EXPECT_THROW(a[4], GS::IndexOutOfRangeException);
}

TEST(UniString, LengthCountsCodeUnits) {
    EXPECT_EQ(GS::UniString(u"\U0001F600").GetLength(), 2u);
    // The length argument limits the source to its first 2 bytes.
    EXPECT_EQ(GS::UniString("abc", 2, CC_Default), GS::UniString("ab"));
}

} // namespace
