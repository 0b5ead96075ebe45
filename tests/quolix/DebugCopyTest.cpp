// Debug copies of slab and roof requests: only into the folder that
// QUOLIX_DEBUG_DIR names, replaced in one step.
#include "GoldenRequests.h"
#include "QuolixLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quolix_test {
namespace {

namespace fs = std::filesystem;

// Reads the file as raw bytes so the comparison with the request text is exact; a missing file
// gives an empty string, because the stream just fails and copies nothing.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class DebugCopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder name joins the process id and the test name, so separate tests and concurrent
        // runs each get their own folder.
        folder = fs::temp_directory_path() /
                 ("quolix_debug_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clearing first removes anything left by an earlier run that had the same process id and
        // test name.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        ::unsetenv("QUOLIX_DEBUG_DIR");
        fs::remove_all(folder);
    }

    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        // directory_iterator gives no fixed order, so the names are sorted before they are
        // compared with an expected list.
        std::sort(names.begin(), names.end());
        return names;
    }

    QuolixLibrary lib;
    fs::path folder;
    const std::string slab = SlabRequest(HoledSlab());
    const std::string roof = RoofRequest(SkylightRoof());
};

TEST_F(DebugCopyTest, NothingIsWrittenWithoutTheSetting) {
    ::unsetenv("QUOLIX_DEBUG_DIR");
    const fs::path before = fs::current_path();
    // Working inside the folder means that a copy written to a relative default location would
    // show up in Files(); the old directory is restored before the check.
    fs::current_path(folder);
    lib.Run(lib.Slab, slab);
    lib.Run(lib.Roof, roof);
    fs::current_path(before);
    EXPECT_TRUE(Files().empty());
}

TEST_F(DebugCopyTest, RequestsThatParseAreCopiedExactly) {
    ::setenv("QUOLIX_DEBUG_DIR", folder.c_str(), 1);
    EXPECT_EQ(0, lib.Run(lib.Slab, slab).code);
    EXPECT_EQ(0, lib.Run(lib.Roof, roof).code);
    EXPECT_EQ((std::vector<std::string>{"testroof.json", "testslab.json"}), Files());
    EXPECT_EQ(slab, ReadFile(folder / "testslab.json"));
    EXPECT_EQ(roof, ReadFile(folder / "testroof.json"));

    // A request that does not parse leaves the copy as it was; one that parses
    // but is malformed still replaces it.
    lib.Run(lib.Slab, "{not json");
    EXPECT_EQ(slab, ReadFile(folder / "testslab.json"));
    // Code 2 is the answer to a document that parses but is not a valid slab, yet its text still
    // replaces the copy.
    EXPECT_EQ(2, lib.Run(lib.Slab, "{\"a\":1}").code);
    EXPECT_EQ("{\"a\":1}", ReadFile(folder / "testslab.json"));
    EXPECT_EQ(2u, Files().size()); // no temporary file left behind
}

TEST_F(DebugCopyTest, UnwritableFolderIsSilent) {
    ::setenv("QUOLIX_DEBUG_DIR", (folder / "missing").c_str(), 1);
    const QuolixLibrary::Result r = lib.Run(lib.Slab, slab);
    EXPECT_EQ(0, r.code);
    EXPECT_NE(std::string::npos, r.answer.find("polygons"));
    EXPECT_TRUE(Files().empty());
}

} // namespace
} // namespace quolix_test
