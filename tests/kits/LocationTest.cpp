/*
 * Checks how IO::Location edits a path's last name: removing it, reading it, replacing it and
 * appending one. Refused edits give error codes and leave the path unchanged. Names are held as
 * UniString and written into the path as UTF-8. Also checks that IO::Name takes its extension from
 * after the last dot and compares extensions by case.
 */
#include "IO/Location.h"

#include <gtest/gtest.h>

namespace {

struct DeleteCase {
    const char* path;
    GSErrCode err;
    const char* after;
};

class DeleteLastLocalName : public testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteLastLocalName, RemovesOneName) {
    IO::Location loc(GetParam().path);
    EXPECT_EQ(loc.DeleteLastLocalName(), GetParam().err);
    EXPECT_EQ(loc.ToPath(), GetParam().after);
}

// A trailing slash is ignored, so "/a/b/" loses "b". Removing the only name leaves "/". The root
// and the empty path have no name: they answer ErrNoName and stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Table, DeleteLastLocalName,
    testing::Values(DeleteCase{"/a/b/c.so", NoError, "/a/b"}, DeleteCase{"/a/b/", NoError, "/a"},
                    DeleteCase{"/a", NoError, "/"}, DeleteCase{"rel/x", NoError, "rel"},
                    DeleteCase{"/", IO::ErrNoName, "/"}, DeleteCase{"", IO::ErrNoName, ""}));

TEST(Location, LastNameIsReadAndReplaced) {
    IO::Location loc("/opt/host/Rebarion_AC24.so");
    IO::Name name;
    ASSERT_EQ(loc.GetLastLocalName(&name), NoError);
    EXPECT_EQ(name, IO::Name("Rebarion_AC24.so"));
    ASSERT_EQ(loc.SetLastLocalName(IO::Name("Manual.pdf")), NoError);
    EXPECT_EQ(loc, IO::Location("/opt/host/Manual.pdf"));

    // The root has no last name to read or replace, and the failed replacement leaves it
    // unchanged.
    IO::Location root("/");
    EXPECT_EQ(root.GetLastLocalName(&name), IO::ErrNoName);
    EXPECT_EQ(root.SetLastLocalName(IO::Name("x")), IO::ErrNoName);
    EXPECT_EQ(root, IO::Location("/"));
}

TEST(Location, BadNamesAreRefusedAndChangeNothing) {
    IO::Location loc("/a/b");
    // An empty name, a name with a separator, "." and ".." are all refused by both calls, and each
    // leaves the path unchanged.
    for (const char* bad : {"", "x/y", ".", ".."}) {
        EXPECT_EQ(loc.AppendToLocal(IO::Name(bad)), IO::ErrBadName) << bad;
        EXPECT_EQ(loc.SetLastLocalName(IO::Name(bad)), IO::ErrBadName) << bad;
    }
    EXPECT_EQ(loc.ToPath(), "/a/b");
}

TEST(Location, AppendAddsOneNameAndNonAsciiNamesAreUtf8) {
    IO::Location loc("/a/");
    ASSERT_EQ(loc.AppendToLocal(IO::Name(GS::UniString(u"K\u00e9zik\u00f6nyv.pdf"))), NoError);
    // The 8-bit path carries the non-ASCII letters as UTF-8 bytes. The UniString form and the
    // read-back name give the original text again.
    EXPECT_EQ(loc.ToPath(), "/a/K\xc3\xa9zik\xc3\xb6nyv.pdf");
    GS::UniString path;
    ASSERT_EQ(loc.ToPath(&path), NoError);
    EXPECT_EQ(path, GS::UniString(u"/a/K\u00e9zik\u00f6nyv.pdf"));
    IO::Name last;
    ASSERT_EQ(loc.GetLastLocalName(&last), NoError);
    EXPECT_EQ(last.ToString(), GS::UniString(u"K\u00e9zik\u00f6nyv.pdf"));

    IO::Location empty;
    // A default Location is empty: asking for its UniString path fails, and an append turns it
    // into the relative path "x".
    EXPECT_EQ(empty.ToPath(&path), IO::ErrEmptyLocation);
    ASSERT_EQ(empty.AppendToLocal(IO::Name("x")), NoError);
    EXPECT_EQ(empty.ToPath(), "x");
}

struct ExtensionCase {
    const char* name;
    const char* extension;
};

class NameExtension : public testing::TestWithParam<ExtensionCase> {};

TEST_P(NameExtension, IsTheTextAfterTheLastDot) {
    EXPECT_EQ(IO::Name(GetParam().name).GetExtension(), GS::UniString(GetParam().extension));
}

// The extension is the text after the last dot, so "a.b.pdf" gives "pdf". A trailing dot gives an
// empty extension, and a name that only starts with a dot, such as ".pdf", has none.
INSTANTIATE_TEST_SUITE_P(Table, NameExtension,
                         testing::Values(ExtensionCase{"manual.pdf", "pdf"},
                                         ExtensionCase{"Manual.PDF", "PDF"},
                                         ExtensionCase{"a.b.pdf", "pdf"}, ExtensionCase{"x.", ""},
                                         ExtensionCase{"noext", ""}, ExtensionCase{".pdf", ""},
                                         ExtensionCase{"", ""}));

TEST(Name, ExtensionComparisonIsCaseSensitive) {
    // The match is exact and over the whole extension, so neither "PDF" nor "pdfx" matches "pdf".
    EXPECT_TRUE(IO::Name("m.pdf").HasExtension(GS::UniString("pdf")));
    EXPECT_FALSE(IO::Name("m.PDF").HasExtension(GS::UniString("pdf")));
    EXPECT_FALSE(IO::Name("m.pdfx").HasExtension(GS::UniString("pdf")));
}

} // namespace
