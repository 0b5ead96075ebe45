// A text record narrowed straight into an ID buffer agrees with the whole
// conversion; record names match exactly.
#include "RfObjectParameters.h"
#include "cutlist/ParamRecordValues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

API_AddParType TextRecord(const std::u16string& text) {
    API_AddParType param{};
    param.typeID = APIParT_CString;
    param.typeMod = API_ParSimple;
    std::memcpy(param.value.uStr, text.data(),
                std::min<std::size_t>(text.size(), API_UAddParStrLen) * sizeof(char16_t));
    return param;
}

// The buffer as the whole conversion leaves it, over the same old bytes.
void ExpectSameAsConversion(const API_AddParType& param, char fill) {
    char want[Cutlist::IdTextSize];
    char got[Cutlist::IdTextSize];
    std::memset(want, fill, sizeof want);
    std::memset(got, fill, sizeof got);
    Cutlist::CopyIdText(want, Cutlist::RecordText(param).c_str());
    Cutlist::CopyRecordText(param, got);
    EXPECT_EQ(std::memcmp(want, got, sizeof want), 0) << want << " / " << got;
}

TEST(ParamRecordText, CopiesAsTheConversionDoes) {
    const std::u16string cases[] = {
        u"",
        u"A12",
        u"B500B",
        u"A\u00e9",                              // Latin-1: one byte
        u"\u20ac12",                             // a sign of the upper block
        u"x\u4e2dy",                             // no 8-bit byte: '?'
        u"a\xd83d\xde00z",                       // a surrogate pair: one '?'
        u"\x7f\x80",                             // the last ASCII unit and the first that is not
        std::u16string(API_UAddParStrLen, u'Q'), // no terminator in the record
        std::u16string(API_UAddParStrLen - 1, u'Z') + u"\u00fc",
    };
    for (const std::u16string& text : cases)
        ExpectSameAsConversion(TextRecord(text), '#');
}

TEST(ParamRecordText, RandomTextsMatchTheConversion) {
    std::mt19937 random(20261213);
    const char16_t alphabet[] = {u'A',      u'z',      u'0',    u'9',    u' ',
                                 u'-',      u'\x7f',   u'\x80', u'\xa0', u'\xff',
                                 u'\x20ac', u'\x4e2d', 0xd83d,  0xde00,  u'\0'};
    for (int round = 0; round < 2000; ++round) {
        std::u16string text(random() % (API_UAddParStrLen + 1), u'A');
        for (char16_t& unit : text)
            unit = alphabet[random() % (sizeof alphabet / sizeof alphabet[0])];
        ExpectSameAsConversion(TextRecord(text), static_cast<char>(random() % 256));
    }
}

TEST(ParamRecordName, MatchesOnlyTheWholeName) {
    struct Case {
        const char* stored;
        const char* asked;
        bool same;
    };
    const Case cases[] = {
        {"ironData", "ironData", true},
        {"ironData", "ironDat", false},
        {"ironDat", "ironData", false},
        {"ironData", "IronData", false},
        {"ironDatA", "ironData", false},
        {"", "", true},
        {"x", "", false},
        {"", "x", false},
        {"ironType", "ironData", false},
        {"symbPos", "symbPos", true},
    };
    for (const Case& c : cases) {
        API_AddParType param{};
        std::strncpy(param.name, c.stored, sizeof param.name - 1);
        EXPECT_EQ(RfObjectParameters::NameIs(param, c.asked), c.same)
            << c.stored << " / " << c.asked;
    }
    // A name as long as the field, or longer, is never held.
    API_AddParType full{};
    std::memset(full.name, 'n', sizeof full.name);
    const std::string longest(sizeof full.name, 'n');
    EXPECT_FALSE(RfObjectParameters::NameIs(full, longest.c_str()));
    EXPECT_FALSE(RfObjectParameters::NameIs(full, longest.substr(1).c_str()));
}

} // namespace
