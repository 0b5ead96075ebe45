/*
 * Checks IO::File against a temporary folder. Create makes a missing file and leaves an existing
 * one as it is, while Fail only reports that the file is missing. Write mode truncates, reads stop
 * at the end, and calls out of turn answer error codes. Destroying an open file flushes what was
 * written. Each File keeps the status of its location from construction, and Open must come before
 * ReadBin or WriteBin.
 */
#include "IO/File.h"

#include "GS/UniString.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

class FileTest : public testing::Test {
  protected:
    // A location inside the fixture's temporary folder, which lives as long as the fixture.
    IO::Location At(const char* name) const { return IO::Location(tmp.Path() / name); }
    TempFolder tmp;
};

TEST_F(FileTest, CreateMakesAnEmptyFileAndFailReportsAMissingOne) {
    IO::File missing(At("none.txt"), IO::File::Fail);
    EXPECT_EQ(missing.GetStatus(), IO::ErrNotFound);
    EXPECT_FALSE(std::filesystem::exists(tmp.Path() / "none.txt"));

    IO::File created(At("new.txt"), IO::File::Create);
    EXPECT_EQ(created.GetStatus(), NoError);
    EXPECT_TRUE(std::filesystem::exists(tmp.Path() / "new.txt"));
    EXPECT_EQ(tmp.ReadFile("new.txt"), "");

    tmp.WriteFile("kept.txt", "old");
    IO::File existing(At("kept.txt"), IO::File::Create);
    EXPECT_EQ(existing.GetStatus(), NoError);
    // Create leaves an existing file's contents as they were.
    EXPECT_EQ(tmp.ReadFile("kept.txt"), "old");
}

TEST_F(FileTest, WriteModeTruncatesAndWritesBytesExactly) {
    tmp.WriteFile("list.txt", std::string(100, 'z'));
    IO::File f(At("list.txt"), IO::File::Create);
    // Opening for writing drops the 100 bytes already in the file.
    ASSERT_EQ(f.Open(IO::File::WriteEmptyMode, 2), NoError);
    // a cutting list row as the export writes it: code-99 bytes, TAB, CR LF
    const std::string row = GS::UniString(u"\u00d812\t\u20ac").ToCStr(CC_WindowsLatin1) + "\r\n";
    uint32_t written = 0;
    ASSERT_EQ(f.WriteBin(row.data(), static_cast<uint32_t>(row.size()), &written), NoError);
    EXPECT_EQ(written, row.size());
    // A zero-length write with a null buffer is accepted.
    EXPECT_EQ(f.WriteBin(nullptr, 0), NoError);
    ASSERT_EQ(f.Close(), NoError);
    EXPECT_EQ(tmp.ReadFile("list.txt"), "\xd8"
                                        "12\t\x80\r\n");
}

TEST_F(FileTest, ReadModeReadsBackAndStopsAtTheEnd) {
    tmp.WriteFile("in.bin", std::string("a\0b\xff", 4));
    IO::File f(At("in.bin"));
    ASSERT_EQ(f.Open(IO::File::ReadMode), NoError);
    char buf[8] = {};
    uint32_t read = 0;
    ASSERT_EQ(f.ReadBin(buf, sizeof buf, &read), NoError);
    EXPECT_EQ(std::string(buf, read), std::string("a\0b\xff", 4));
    // The second read finds the end: it still returns NoError, but reads 0 bytes.
    ASSERT_EQ(f.ReadBin(buf, sizeof buf, &read), NoError);
    EXPECT_EQ(read, 0u);
}

TEST_F(FileTest, CallsOutOfTurnAnswerErrorCodes) {
    IO::File f(At("f.txt"), IO::File::Create);
    char c = 'x';
    // Before Open, reads, writes and Close all answer ErrNotOpened, and mode 3 is refused.
    EXPECT_EQ(f.WriteBin(&c, 1), IO::ErrNotOpened);
    EXPECT_EQ(f.ReadBin(&c, 1), IO::ErrNotOpened);
    EXPECT_EQ(f.Close(), IO::ErrNotOpened);
    EXPECT_EQ(f.Open(3), IO::ErrBadMode);

    ASSERT_EQ(f.Open(IO::File::ReadMode), NoError);
    EXPECT_EQ(f.Open(IO::File::WriteEmptyMode), IO::ErrAlreadyOpened);
    // A file open for reading refuses writes with ErrNotOpened and a null buffer with
    // ErrBadParameter. A second Close finds it already closed.
    EXPECT_EQ(f.WriteBin(&c, 1), IO::ErrNotOpened);
    EXPECT_EQ(f.ReadBin(nullptr, 1), IO::ErrBadParameter);
    EXPECT_EQ(f.Close(), NoError);
    EXPECT_EQ(f.Close(), IO::ErrNotOpened);

    ASSERT_EQ(f.Open(IO::File::WriteEmptyMode), NoError);
    EXPECT_EQ(f.ReadBin(&c, 1), IO::ErrNotOpened);
    EXPECT_EQ(f.WriteBin(nullptr, 1), IO::ErrBadParameter);
}

TEST_F(FileTest, OpeningWhatCannotBeAFileFails) {
    // A location in a missing folder fails both at construction and at Open.
    IO::File inMissingFolder(At("no/such.txt"), IO::File::Create);
    EXPECT_EQ(inMissingFolder.GetStatus(), IO::ErrNotFound);
    EXPECT_EQ(inMissingFolder.Open(IO::File::WriteEmptyMode), IO::ErrNotFound);

    IO::File missing(At("gone.txt"));
    EXPECT_EQ(missing.Open(IO::File::ReadMode), IO::ErrNotFound);

    std::filesystem::create_directory(tmp.Path() / "dir");
    IO::File folder(At("dir"), IO::File::Create);
    EXPECT_EQ(folder.GetStatus(), IO::ErrNotAFile);
    EXPECT_EQ(folder.Open(IO::File::WriteEmptyMode), IO::ErrNotAFile);

    // The extra parentheses make this an object with an empty location rather than a function
    // declaration.
    IO::File none((IO::Location()));
    EXPECT_EQ(none.GetStatus(), IO::ErrEmptyLocation);
    EXPECT_EQ(none.Open(IO::File::WriteEmptyMode), IO::ErrEmptyLocation);
}

TEST_F(FileTest, DestroyingAnOpenFileFlushesIt) {
    {
        // The file is never closed; the scope's end must still put the five bytes on disk.
        IO::File f(At("out.txt"), IO::File::Create);
        ASSERT_EQ(f.Open(IO::File::WriteEmptyMode), NoError);
        ASSERT_EQ(f.WriteBin("A\tB\r\n", 5), NoError);
    }
    EXPECT_EQ(tmp.ReadFile("out.txt"), "A\tB\r\n");
}

} // namespace
