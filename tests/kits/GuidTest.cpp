/*
 * Checks GS::Guid parsing of hyphenated hex text, with or without braces and in any letter case.
 * It also checks the field and byte mapping to and from API_Guid, and that text output is upper
 * case with braces. Malformed text gives the null Guid, and a failed Parse leaves its target
 * unchanged.
 */
#include "GS/Guid.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const char* const kText = "{00112233-4455-6677-8899-AABBCCDDEEFF}";

TEST(Guid, ParsesIntoTheFieldsOfApiGuid) {
    // The 8-, 4- and 4-digit groups fill time_low, time_mid and time_hi_and_version. The fourth
    // group splits into two single bytes, and the last 12 digits become the six node bytes.
    const API_Guid g = GS::Guid(kText).ToAPIGuid();
    EXPECT_EQ(g.time_low, 0x00112233u);
    EXPECT_EQ(g.time_mid, 0x4455u);
    EXPECT_EQ(g.time_hi_and_version, 0x6677u);
    EXPECT_EQ(g.clock_seq_hi_and_reserved, 0x88u);
    EXPECT_EQ(g.clock_seq_low, 0x99u);
    const uint8_t node[6] = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    EXPECT_EQ(std::memcmp(g.node, node, 6), 0);
}

TEST(Guid, AcceptsNoBracesAndAnyCaseAndWritesUpperCaseWithBraces) {
    const GS::Guid a(kText);
    const GS::Guid b("00112233-4455-6677-8899-aabbccddeeff");
    const GS::Guid c(GS::UniString("{00112233-4455-6677-8899-aAbBcCdDeEfF}"));
    EXPECT_FALSE(a.IsNull());
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    // Output always has braces and upper case, even for a Guid parsed from bare lower-case text.
    EXPECT_EQ(b.ToUniString(), GS::UniString(kText));
    EXPECT_EQ(b.ToString(), kText);
}

class GuidInvalidText : public testing::TestWithParam<const char*> {};

// For each malformed text, the constructor gives the null Guid. Parse answers false and leaves
// kept exactly as it was.
TEST_P(GuidInvalidText, GivesTheNullGuid) {
    EXPECT_TRUE(GS::Guid(GetParam()).IsNull());
    GS::Guid kept(kText);
    EXPECT_FALSE(GS::Guid::Parse(GetParam(), &kept));
    EXPECT_EQ(kept, GS::Guid(kText));
}

// The rejected forms are: null, empty, empty braces, one brace only, wrong brackets, a last group
// one digit short or long, a wrong separator, a misplaced hyphen, a non-hex digit, an inner or
// leading space, and doubled braces.
INSTANTIATE_TEST_SUITE_P(Table, GuidInvalidText,
                         testing::Values(nullptr, "", "{}", "{00112233-4455-6677-8899-AABBCCDDEEFF",
                                         "00112233-4455-6677-8899-AABBCCDDEEFF}",
                                         "(00112233-4455-6677-8899-AABBCCDDEEFF)",
                                         "{00112233-4455-6677-8899-AABBCCDDEEF}",
                                         "{00112233-4455-6677-8899-AABBCCDDEEFF0}",
                                         "00112233+4455-6677-8899-AABBCCDDEEFF",
                                         "0011223-34455-6677-8899-AABBCCDDEEFF",
                                         "0011223G-4455-6677-8899-AABBCCDDEEFF",
                                         "00112233-4455-6677-889 -AABBCCDDEEFF",
                                         " 00112233-4455-6677-8899-AABBCCDDEEFF",
                                         "{{00112233-4455-6677-8899-AABBCCDDEEFF}}"));

TEST(Guid, NonAsciiUniTextIsNull) {
    // A non-ASCII unit in place of a hex digit makes the text invalid.
    EXPECT_TRUE(GS::Guid(GS::UniString(u"{00112233-4455-6677-8899-AABBCCDDEEF\u00c9}")).IsNull());
    EXPECT_TRUE(
        GS::Guid(GS::UniString(std::u16string(u"00112233-4455-6677-8899-AABBCCDDEEFF\0x", 38)))
            .IsNull());
}

TEST(Guid, ApiGuidRoundTripIsByteExact) {
    API_Guid g;
    auto* bytes = reinterpret_cast<unsigned char*>(&g);
    // Gives all 16 bytes distinct values, so any reordering during the round trip breaks the
    // memcmp.
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<unsigned char>(0xF0 - 7 * i);
    const GS::Guid gs = GS::APIGuid2GSGuid(g);
    const API_Guid back = GS::GSGuid2APIGuid(gs);
    EXPECT_EQ(std::memcmp(&back, &g, 16), 0);
    // The text of any Guid must parse back to the same Guid.
    EXPECT_EQ(GS::Guid(gs.ToString().c_str()), gs);
}

TEST(Guid, WordsAreTheStoredBytesInOrder) {
    // Little-endian host: each word reads four stored bytes.
    const GS::Guid g(kText);
    EXPECT_EQ(g.GetWord(0), 0x00112233u);
    // Word 1 reads the stored bytes 55 44 77 66: time_mid and time_hi_and_version, each held
    // little-endian. Word 2 reads 88 99 AA BB. An index past 3 answers 0.
    EXPECT_EQ(g.GetWord(1), 0x66774455u);
    EXPECT_EQ(g.GetWord(2), 0xBBAA9988u);
    EXPECT_EQ(g.GetWord(3), 0xFFEEDDCCu);
    EXPECT_EQ(g.GetWord(4), 0u);
}

TEST(Guid, LibraryPartIdHalvesRoundTrip) {
    // Both texts are already in the canonical upper-case braced form, so printing after parsing
    // must reproduce them exactly.
    for (const char* half :
         {"{0E02560F-F2D4-4111-B77D-A281F38B95E3}", "{F2C5F222-5978-408E-AF31-1F05C8E5C954}"}) {
        EXPECT_EQ(GS::Guid(half).ToString(), half);
    }
}

} // namespace
