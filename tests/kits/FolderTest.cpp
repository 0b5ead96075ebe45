/*
 * Checks IO::Folder::Enumerate. Entries are passed to a callback one at a time, in byte order of
 * name, and the callback's false stops the walk. A bad location, a non-folder or a null callback
 * gives an error code before any callback runs. FindPdf repeats the manual lookup, which replaces
 * the last name of a location with the first pdf found.
 */
#include "IO/Folder.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects what the callback was handed; stopAfter is the count at which Record asks to stop.
struct Seen {
    std::vector<std::string> names;
    std::vector<bool> folders;
    IO::Location folder;
    std::size_t stopAfter = 1000;
};

bool Record(const IO::Location& folder, const IO::Name& name, bool isFolder, void* userData) {
    auto* seen = static_cast<Seen*>(userData);
    seen->folder = folder;
    seen->names.push_back(name.ToString().ToUtf8());
    seen->folders.push_back(isFolder);
    // With stopAfter 2, the second name makes the size 2, so Record returns false and the walk
    // ends.
    return seen->names.size() < seen->stopAfter;
}

class FolderEnumerate : public testing::Test {
  protected:
    void SetUp() override {
        // made out of order, so the file system's order cannot pass for sorting
        for (const char* name : {"b.pdf", "Rebarion_AC24.so", "a.txt", "Manual.PDF", "c.pdf"})
            tmp.WriteFile(name, "x");
        std::filesystem::create_directory(tmp.Path() / "docs");
    }
    TempFolder tmp;
};

TEST_F(FolderEnumerate, DeliversEveryEntrySortedByName) {
    Seen seen;
    ASSERT_EQ(IO::Folder(IO::Location(tmp.Path())).Enumerate(Record, &seen), NoError);
    // Upper-case names sort before lower-case ones, and the folder docs sorts among the files.
    EXPECT_EQ(seen.names, (std::vector<std::string>{"Manual.PDF", "Rebarion_AC24.so", "a.txt",
                                                    "b.pdf", "c.pdf", "docs"}));
    EXPECT_EQ(seen.folders, (std::vector<bool>{false, false, false, false, false, true}));
    EXPECT_EQ(seen.folder, IO::Location(tmp.Path()));
}

TEST_F(FolderEnumerate, StopsWhenTheCallbackSaysSo) {
    Seen seen;
    seen.stopAfter = 2;
    ASSERT_EQ(IO::Folder(IO::Location(tmp.Path())).Enumerate(Record, &seen), NoError);
    EXPECT_EQ(seen.names, (std::vector<std::string>{"Manual.PDF", "Rebarion_AC24.so"}));
}

// The manual lookup's way of using the kit: the first ".pdf" replaces the
// last name of the location handed in as data.
bool FindPdf(const IO::Location&, const IO::Name& name, bool, void* userData) {
    if (!name.HasExtension(GS::UniString("pdf")))
        return true;
    EXPECT_EQ(static_cast<IO::Location*>(userData)->SetLastLocalName(name), NoError);
    return false;
}

TEST_F(FolderEnumerate, FirstPdfOfTheOwnFolderIsFound) {
    // own is the module's path; folder is its parent, and FindPdf rewrites own in place.
    IO::Location own(tmp.Path() / "Rebarion_AC24.so");
    IO::Location folder = own;
    ASSERT_EQ(folder.DeleteLastLocalName(), NoError);
    ASSERT_EQ(IO::Folder(folder).Enumerate(FindPdf, &own), NoError);
    EXPECT_EQ(own, IO::Location(tmp.Path() / "b.pdf"));
}

TEST(Folder, ErrorsAreCodesAndNoCallbackRuns) {
    TempFolder tmp;
    tmp.WriteFile("file", "x");
    struct Case {
        IO::Location loc;
        GSErrCode err;
    } cases[] = {
        {IO::Location(tmp.Path() / "missing"), IO::ErrNotFound},
        {IO::Location(tmp.Path() / "file"), IO::ErrNotAFolder},
        {IO::Location(tmp.Path() / "file" / "below"), IO::ErrNotAFolder},
        {IO::Location(), IO::ErrEmptyLocation},
    };
    // Each bad location reports its code from GetStatus and from Enumerate, and Record never runs.
    for (const Case& c : cases) {
        Seen seen;
        EXPECT_EQ(IO::Folder(c.loc).GetStatus(), c.err) << c.loc.ToPath();
        EXPECT_EQ(IO::Folder(c.loc).Enumerate(Record, &seen), c.err) << c.loc.ToPath();
        EXPECT_TRUE(seen.names.empty());
    }
    // A null callback is refused with ErrBadParameter even on a valid folder.
    EXPECT_EQ(IO::Folder(IO::Location(tmp.Path())).Enumerate(nullptr, nullptr),
              IO::ErrBadParameter);
}

TEST(Folder, EmptyFolderCallsNothing) {
    TempFolder tmp;
    Seen seen;
    EXPECT_EQ(IO::Folder(IO::Location(tmp.Path())).Enumerate(Record, &seen), NoError);
    EXPECT_TRUE(seen.names.empty());
}

} // namespace
