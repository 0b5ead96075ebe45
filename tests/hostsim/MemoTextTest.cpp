// An element memo's ID text handle: made with its terminator, read up to its
// first zero, refused when it is not a whole live handle.
#include "Internals.h"
#include "MemoPolygon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(MemoText, MadeTextsReadBackWithTheirTerminator) {
    const std::u16string cases[] = {u"", u"A1", u"\u00e9\u4e2d/x", std::u16string(300, u'z')};
    for (const auto& text : cases) {
        hostsim::HostInternals in;
        GSHandle h = hostsim::MakeInfoTextHandle(in, text, 5);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(in.handles.MemoOf(h), 5);
        // The handle holds the units plus a zero terminator. For example, "A1" takes (2 + 1) * 2 =
        // 6 bytes, and the empty text takes 2 bytes.
        ASSERT_EQ(in.handles.Size(h), static_cast<int64_t>((text.size() + 1) * 2));
        EXPECT_EQ(std::memcmp(*h, text.c_str(), (text.size() + 1) * 2), 0);
        // read starts as "old", so a successful read must replace it, even with an empty text.
        std::u16string read = u"old";
        std::string why;
        EXPECT_TRUE(hostsim::ReadInfoTextHandle(in.handles, h, &read, &why)) << why;
        EXPECT_EQ(read, text);
        in.handles.Dispose(h);
    }
}

TEST(MemoText, HandlesAreReadUpToTheirFirstZero) {
    struct Case {
        std::u16string units; // the handle's bytes, as units
        bool odd;             // one byte more: a partial unit
        bool ok;
        std::u16string text;
        const char* why;
    };
    const Case cases[] = {
        {u"", false, true, u"", ""},
        {std::u16string(u"ab\0cd", 5), false, true, u"ab", ""},
        {u"abc", false, true, u"abc", ""}, // no terminator: every unit
        {std::u16string(1, u'\0'), false, true, u"", ""},
        {u"ab", true, false, u"kept", "elemInfoString has a partial record"},
    };
    for (const Case& c : cases) {
        hostsim::HostInternals in;
        // Each unit takes two bytes, and the odd case adds one byte. For example, u"ab" with odd
        // set gives 5 bytes, which ends in a partial unit.
        const int64_t size = static_cast<int64_t>(c.units.size() * 2 + (c.odd ? 1 : 0));
        GSHandle h = in.handles.New(size, "test");
        std::memcpy(*h, c.units.data(), c.units.size() * 2);
        std::u16string read = u"kept";
        std::string why;
        EXPECT_EQ(hostsim::ReadInfoTextHandle(in.handles, h, &read, &why), c.ok);
        EXPECT_EQ(read, c.text);
        // A refused handle leaves read as "kept" and sets why. A successful read leaves why empty.
        EXPECT_EQ(why, c.why);
        in.handles.Dispose(h);
    }
    hostsim::HostInternals in;
    std::u16string read = u"kept";
    std::string why;
    // A null handle reads as an empty text and succeeds.
    EXPECT_TRUE(hostsim::ReadInfoTextHandle(in.handles, nullptr, &read, &why));
    EXPECT_EQ(read, u"");
    char* stale = nullptr;
    // This is a pointer the table never handed out, so it is refused as not live.
    EXPECT_FALSE(hostsim::ReadInfoTextHandle(in.handles, &stale, &read, &why));
    EXPECT_EQ(why, "elemInfoString is not a live handle");
}

} // namespace
