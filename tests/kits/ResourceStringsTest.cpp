/*
 * Checks RSGetIndString and RSGetIndUniString, which fetch a string by list and index through the
 * callback and context pointer of a HostResourceModule. FakeModule serves the strings from a map
 * and counts its calls. The tests cover the UniString result, the 8-bit Windows-1252 form with '?'
 * for unmappable characters, long strings coming back whole, errors that leave the output
 * untouched, and missing arguments refused before any callback.
 */
#include "RS/ResourceStrings.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

// Distinct codes that only the fake returns, so a test can see them passed back to the caller
// unchanged.
constexpr GSErrCode kMissing = 0x0BADF00D;
constexpr GSErrCode kTooSmall = 0x0BADBAD0;

// A resource module over a map; a string longer than the buffer is cut, or,
// with refuseShortBuffer, refused with an error.
struct FakeModule {
    std::map<std::pair<int32_t, int32_t>, std::u16string> strings;
    bool refuseShortBuffer = false;
    int calls = 0;

    // A missing key answers kMissing. With refuseShortBuffer set, a string needs size + 1 ≤ cap or
    // the call answers kTooSmall. Otherwise it copies at most cap − 1 units and always adds a
    // terminator; for example, cap 256 with a 1003-unit string copies 255.
    static GSErrCode GetString(void* context, int32_t list, int32_t index, char16_t* buf,
                               int32_t cap) {
        auto* self = static_cast<FakeModule*>(context);
        ++self->calls;
        auto it = self->strings.find({list, index});
        if (it == self->strings.end())
            return kMissing;
        if (self->refuseShortBuffer && it->second.size() + 1 > static_cast<std::size_t>(cap))
            return kTooSmall;
        const std::size_t n = std::min<std::size_t>(it->second.size(), cap - 1);
        std::copy_n(it->second.data(), n, buf);
        buf[n] = u'\0';
        return NoError;
    }
    // Passes this as the context, so GetString can find the map and count its calls.
    HostResourceModule Module() { return HostResourceModule{this, &FakeModule::GetString}; }
};

class ResourceStrings : public testing::Test {
  protected:
    void SetUp() override {
        fake.strings[{130, 45}] = u"Library loading failed!";
        fake.strings[{130, 1}] = u"Gy\u0151r \u20ac \u00e9";
        // One string of 255 units and one of 1003 units that ends in "end". Any cut would lose the
        // tail, and the tests would see it.
        fake.strings[{131, 1}] = std::u16string(255, u'x');
        fake.strings[{131, 2}] = std::u16string(1000, u'y') + u"end";
        fake.strings[{131, 3}] = u"";
        module = fake.Module();
    }
    FakeModule fake;
    HostResourceModule module{};
};

TEST_F(ResourceStrings, FetchesTheIndexedString) {
    GS::UniString s;
    ASSERT_EQ(RSGetIndUniString(&s, &module, 130, 45), NoError);
    EXPECT_EQ(s, GS::UniString("Library loading failed!"));
    ASSERT_EQ(RSGetIndUniString(&s, &module, 131, 3), NoError);
    EXPECT_TRUE(s.IsEmpty());
}

TEST_F(ResourceStrings, EightBitFormIsWindows1252WithQuestionMarks) {
    std::string s;
    ASSERT_EQ(RSGetIndString(&s, &module, 130, 1), NoError);
    // ő has no Windows-1252 byte, so it becomes '?'. The € sign and é map to their single bytes.
    EXPECT_EQ(s, "Gy?r \x80 \xe9");
}

TEST_F(ResourceStrings, LongStringsAreNotCut) {
    GS::UniString s;
    for (int32_t index : {1, 2}) {
        ASSERT_EQ(RSGetIndUniString(&s, &module, 131, index), NoError);
        // The fake cuts silently by default, so an exact match means the caller's buffer held the
        // whole string.
        EXPECT_EQ(s.ToU16String(), (fake.strings[{131, index}]));
    }
}

TEST_F(ResourceStrings, MissingListOrIndexAnswersAnErrorAndKeepsTheOutput) {
    std::string s = "kept";
    GS::UniString u("kept");
    EXPECT_EQ(RSGetIndString(&s, &module, 999, 1), kMissing);
    EXPECT_EQ(RSGetIndString(&s, &module, 130, 46), kMissing);
    EXPECT_EQ(RSGetIndUniString(&u, &module, 130, 46), kMissing);
    // Indices start at 1, so 0 and negative values are refused with APIERR_BADINDEX.
    EXPECT_EQ(RSGetIndString(&s, &module, 130, 0), APIERR_BADINDEX);
    EXPECT_EQ(RSGetIndString(&s, &module, 130, -1), APIERR_BADINDEX);
    EXPECT_EQ(s, "kept");
    EXPECT_EQ(u, GS::UniString("kept"));
}

TEST_F(ResourceStrings, NoModuleOrOutputAnswersAnError) {
    std::string s;
    HostResourceModule noCallback{&fake, nullptr};
    EXPECT_EQ(RSGetIndString(&s, nullptr, 130, 45), APIERR_BADID);
    EXPECT_EQ(RSGetIndString(&s, &noCallback, 130, 45), APIERR_BADID);
    EXPECT_EQ(RSGetIndString(nullptr, &module, 130, 45), APIERR_BADID);
    EXPECT_EQ(RSGetIndUniString(nullptr, &module, 130, 45), APIERR_BADID);
    // No call reached the fake, so every argument check happens before the callback.
    EXPECT_EQ(fake.calls, 0);
}

} // namespace
