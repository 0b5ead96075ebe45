// The two-call protocol of the exports, through the loaded shared library.
#include "AnswerReader.h"
#include "GoldenRequests.h"
#include "QuolixLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

namespace quolix_test {
namespace {

class ProtocolTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // Leave nothing kept for the next test.
        int32_t length = 0;
        lib.Wall(1, "not json", nullptr, &length);
        QuolixLibrary::Copy(lib.Wall, "", length);
    }

    int32_t Compute(QuolixLibrary::RequestFn fn, const std::string& request) {
        int32_t length = -7;
        code = fn(1, request.c_str(), nullptr, &length);
        return length;
    }

    QuolixLibrary lib;
    int32_t code = -1;
    const std::string wall = WallRequest(WindowWall());
};

TEST_F(ProtocolTest, CopyRightAfterLoadGivesOneZeroByte) {
    char buffer[4] = {'a', 'b', 'c', 'd'};
    int32_t length = 12345;
    EXPECT_EQ(0, lib.Wall(1, "ignored", buffer, &length));
    EXPECT_EQ('\0', buffer[0]);
    EXPECT_EQ('b', buffer[1]); // exactly one byte written
    EXPECT_EQ(12345, length);  // the copy call does not touch the length
}

TEST_F(ProtocolTest, ComputeThenCopyHandsOverTheAnswerOnce) {
    const int32_t length = Compute(lib.Wall, wall);
    EXPECT_EQ(0, code);
    ASSERT_GT(length, 1);
    const std::string answer = QuolixLibrary::Copy(lib.Wall, wall, length);
    EXPECT_EQ(size_t(length - 1), answer.size());
    EXPECT_EQ(0u, answer.find("{\"polygons\":["));
    // Forgotten after the copy.
    EXPECT_EQ(1, Compute(lib.Wall, "not json"));
    EXPECT_EQ("", QuolixLibrary::Copy(lib.Wall, "", 1));
}

TEST_F(ProtocolTest, NonJsonComputeReturnsZeroAndLengthOneAfterACopy) {
    for (const char* text : {"not json", "", "{\"vertices\":", "[1,2"}) {
        EXPECT_EQ(1, Compute(lib.Wall, text)) << text;
        EXPECT_EQ(0, code) << text;
        EXPECT_EQ(1, Compute(lib.Slab, text)) << text;
        EXPECT_EQ(0, code) << text;
        EXPECT_EQ(1, Compute(lib.Roof, text)) << text;
        EXPECT_EQ(0, code) << text;
    }
}

TEST_F(ProtocolTest, SecondComputeWithoutCopyReplacesOrKeepsTheFirstAnswer) {
    const int32_t first = Compute(lib.Wall, wall);
    ASSERT_GT(first, 1);
    // No answer from the second request: the first is still reported.
    EXPECT_EQ(first, Compute(lib.Wall, "not json"));
    StraightWall other = WindowWall();
    other.wallType = 1;
    EXPECT_EQ(first, Compute(lib.Wall, WallRequest(other)));
    // An answer from the second request replaces it.
    const std::string plain = WallRequest(StraightWall{});
    const int32_t second = Compute(lib.Wall, plain);
    const std::string answer = QuolixLibrary::Copy(lib.Wall, plain, second);
    EXPECT_EQ(1u, ReadAnswer(answer).at(0).loops.size()); // no window any more
}

TEST_F(ProtocolTest, AnswerIsSharedByTheThreeRequests) {
    const int32_t length = Compute(lib.Wall, wall);
    ASSERT_GT(length, 1);
    // The slab export's copy call hands over the wall's answer.
    const std::string answer = QuolixLibrary::Copy(lib.Slab, "", length);
    EXPECT_EQ(size_t(length - 1), answer.size());
}

TEST_F(ProtocolTest, RoofWithoutTopFaceReturnsOneAndKeepsTheAnswer) {
    const int32_t before = Compute(lib.Wall, wall);
    ASSERT_GT(before, 1);
    RoofPlane roof = SkylightRoof();
    roof.requestPitch = Degrees(45); // the body's plane is 30 degrees
    EXPECT_EQ(before, Compute(lib.Roof, RoofRequest(roof)));
    EXPECT_EQ(1, code);
}

TEST_F(ProtocolTest, BeginJobStoresOneAndEndJobAcceptsAnyNumber) {
    for (int32_t start : {0, 1, -5, 2147483647}) {
        int32_t job = start;
        EXPECT_EQ(0, lib.BeginJob(&job));
        EXPECT_EQ(1, job);
    }
    for (int32_t job : {0, 1, -1, -2147483647 - 1})
        EXPECT_EQ(0, lib.EndJob(job));
    EXPECT_EQ(0, lib.BeginJob(nullptr));
}

TEST_F(ProtocolTest, CopyIgnoresItsLength) {
    const int32_t length = Compute(lib.Wall, wall);
    ASSERT_GT(length, 1);
    std::vector<char> buffer(static_cast<size_t>(length) + 8, '\x7f');
    int32_t given = 0;
    EXPECT_EQ(0, lib.Wall(1, nullptr, buffer.data(), &given));
    EXPECT_EQ(0, given);
    EXPECT_EQ(size_t(length - 1), std::strlen(buffer.data()));
    EXPECT_EQ('\x7f', buffer[static_cast<size_t>(length)]); // nothing past the zero byte
}

TEST_F(ProtocolTest, OnlyTheFiveExportsAreVisible) {
    EXPECT_EQ(nullptr, lib.Symbol("sgInitKernel"));
    EXPECT_EQ(nullptr, lib.Symbol("sgGetLastError"));
    EXPECT_EQ(nullptr, lib.Symbol("DllMain"));
}

TEST_F(ProtocolTest, ComputeWithoutLengthOrRequestIsHarmless) {
    EXPECT_EQ(0, lib.Wall(1, wall.c_str(), nullptr, nullptr));
    int32_t length = -1;
    EXPECT_EQ(2, lib.Wall(1, nullptr, nullptr, &length));
    EXPECT_GT(length, 1); // the answer of the first call is kept
}

} // namespace
} // namespace quolix_test
