/*
 * Checks that the kit's dialog and shell entry points forward to the HostServiceTable bound with
 * KitsBindHost. Each call must pass its arguments through unchanged and return the host's answer.
 * With no table bound, or with the slot empty, nothing is called, and ModelessBase::Show answers
 * APIERR_MISSINGCODE while ShellExecuteA answers 0. The fakes are plain function pointers with no
 * context, so they record into the global gRec, which SetUp resets before each test.
 */
#include "DG/DG.h"
#include "KitsHost.h"
#include "Shell/Shell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Recorded {
    int resets = 0;
    std::vector<std::pair<int32_t, int32_t>> shows;
    std::vector<std::string> opens;
};
Recorded gRec;

void FakeReset() {
    ++gRec.resets;
}

GSErrCode FakeShow(int32_t refId, int32_t flags) {
    gRec.shows.emplace_back(refId, flags);
    // 7 and 42 are distinct answers, so the tests can tell a forwarded result from a default one.
    return 7;
}

int64_t FakeShellOpen(void* window, const char* verb, const char* path, const char* params,
                      const char* dir, int32_t show) {
    // Joins every argument into one string, with null pointers written as "null". The window 0x10
    // prints as 16, and the test expects SW_SHOWDEFAULT to arrive as 10.
    gRec.opens.push_back(std::to_string(reinterpret_cast<intptr_t>(window)) + "|" + verb + "|" +
                         path + "|" + (params ? params : "null") + "|" + (dir ? dir : "null") +
                         "|" + std::to_string(show));
    return 42;
}

class HostCalls : public testing::Test {
  protected:
    void SetUp() override {
        gRec = Recorded();
        table.DGResetDialogRectangles = FakeReset;
        table.DGShowModeless = FakeShow;
        table.ShellOpen = FakeShellOpen;
    }
    // Unbinds so that no later test calls through this fixture's table after the fixture is gone.
    void TearDown() override { KitsBindHost(nullptr); }

    void CallAll(GSErrCode* showAnswer, int64_t* shellAnswer) {
        DGResetDialogRectangles();
        *showAnswer = DG::ModelessBase(-12345).Show(0x8000);
        *shellAnswer = ShellExecuteA(reinterpret_cast<void*>(0x10), "open", "/a/b.pdf", nullptr,
                                     nullptr, SW_SHOWDEFAULT);
    }

    // Value-initialised, so every slot SetUp does not fill stays null.
    HostServiceTable table{};
};

TEST_F(HostCalls, ReachTheBoundTable) {
    KitsBindHost(&table);
    EXPECT_EQ(KitsHost(), &table);
    GSErrCode show = 0;
    int64_t shell = 0;
    CallAll(&show, &shell);
    EXPECT_EQ(gRec.resets, 1);
    EXPECT_EQ(gRec.shows, (std::vector<std::pair<int32_t, int32_t>>{{-12345, 0x8000}}));
    EXPECT_EQ(show, 7);
    EXPECT_EQ(gRec.opens, std::vector<std::string>{"16|open|/a/b.pdf|null|null|10"});
    EXPECT_EQ(shell, 42);
}

TEST_F(HostCalls, DoNothingWhenUnbound) {
    KitsBindHost(&table);
    // Binding and then unbinding checks that nullptr really clears the earlier table.
    KitsBindHost(nullptr);
    GSErrCode show = 0;
    int64_t shell = -1;
    CallAll(&show, &shell);
    EXPECT_EQ(gRec.resets, 0);
    EXPECT_TRUE(gRec.shows.empty());
    EXPECT_TRUE(gRec.opens.empty());
    EXPECT_EQ(show, APIERR_MISSINGCODE);
    EXPECT_EQ(shell, 0);
}

TEST_F(HostCalls, DoNothingWhenTheSlotIsEmpty) {
    // A bound table whose slots are all null must act like no table at all.
    HostServiceTable empty{};
    KitsBindHost(&empty);
    GSErrCode show = 0;
    int64_t shell = -1;
    CallAll(&show, &shell);
    EXPECT_EQ(show, APIERR_MISSINGCODE);
    EXPECT_EQ(shell, 0);
    EXPECT_EQ(gRec.resets + gRec.shows.size() + gRec.opens.size(), 0u);
}

} // namespace
