/*
 * Tests that menu 32510, item 2 opens a PDF found next to the add-on's own file. Each test makes
 * an empty temporary folder, puts a file named like the add-on in it and tells the host that this
 * file is the add-on's location. It then invokes the menu and checks what the host journal
 * recorded as shell opens and reports.
 */
#include "AddonHost.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class UsersManualTest : public AddonTest {
  protected:
    void SetUp() override {
        AddonTest::SetUp();
        // The process id and the test name make a separate folder for each test and each run, and
        // remove_all first clears what an aborted run left behind.
        folder_ = fs::temp_directory_path() /
                  ("rebarion_manual_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        Touch("Rebarion_AC24.so");
        host().SetOwnLocation((folder_ / "Rebarion_AC24.so").string());
    }
    void TearDown() override {
        // The host's location is cleared before the folder is deleted, so the host never points at
        // a file that is gone.
        host().SetOwnLocation("");
        fs::remove_all(folder_);
        AddonTest::TearDown();
    }
    // Writes one byte, so the file exists and is not empty.
    void Touch(const std::string& name) { std::ofstream(folder_ / name) << "x"; }

    fs::path folder_;
};

TEST_F(UsersManualTest, OpensTheFirstPdfOfTheFolder) {
    Touch("b_manual.pdf");
    // a_manual.pdf is created after b_manual.pdf but is the one expected to open, so the choice
    // goes by name and not by creation order; notes.txt is passed over.
    Touch("a_manual.pdf");
    Touch("notes.txt");
    EXPECT_EQ(host().InvokeMenu(32510, 2), NoError);
    ASSERT_EQ(journal().shellOpens.size(), 1u);
    EXPECT_EQ(journal().shellOpens[0].verb, "open");
    EXPECT_EQ(journal().shellOpens[0].path, (folder_ / "a_manual.pdf").string());
    EXPECT_EQ(journal().shellOpens[0].params, "");
    EXPECT_EQ(journal().shellOpens[0].dir, "");
    EXPECT_EQ(journal().shellOpens[0].show, 10);
}

TEST_F(UsersManualTest, ExtensionInCapitalsIsNotAManual) {
    // Only a lowercase ".pdf" ending counts. An uppercase extension and a ".pdf.bak" both leave
    // the folder with no manual, which gives the same result as an empty folder.
    Touch("Manual.PDF");
    Touch("Manual.pdf.bak");
    EXPECT_EQ(host().InvokeMenu(32510, 2), NoError);
    EXPECT_TRUE(journal().shellOpens.empty());
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{UpdateCheckFailedText});
}

TEST_F(UsersManualTest, NoManualDoesNothing) {
    EXPECT_EQ(host().InvokeMenu(32510, 2), NoError);
    EXPECT_TRUE(journal().shellOpens.empty());
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{UpdateCheckFailedText});
}

} // namespace
