// The natural ID order, and the insertion that gives the passes' order.
#include "cutlist/IdOrder.h"
#include "CutlistFixtures.h"
#include "ReferenceStages.h"
#include "cutlist/PlacementManager.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

int SignOf(int v) {
    return (v > 0) - (v < 0);
}

struct OrderCase {
    const char* a;
    const char* b;
    int sign;
};

TEST(CompareIds, NumbersAfterEqualPrefixesTextOtherwise) {
    const std::string long1 = "A" + std::string(40, '9');        // beyond 64 bits
    const std::string long2 = "A1" + std::string(40, '0');       // larger still
    const std::string padded = "A" + std::string(30, '0') + "7"; // = A7
    const OrderCase cases[] = {
        {"A2", "A9", -1},
        {"A9", "A10", -1},
        {"A10", "A9", 1},
        {"9", "10", -1},
        {"B1", "A10", 1},
        {"A01", "A1", 0},
        {"A1", "A01", 0},
        {"0", "00", 0},
        {"A", "A1", -1},  // A does not end in a digit: text
        {"A1b", "A1", 1}, // text
        {"a1", "A2", 1},  // prefixes differ in case: text, lower case after
        {"", "", 0},
        {"", "1", -1},
        {"1", "", 1},
        {"", "A", -1},
        {"4294967296", "4294967295", 1}, // beyond 32 bits
        {"X2147483648", "X1", 1},
        {long1.c_str(), long2.c_str(), -1},
        {padded.c_str(), "A7", 0},
        {padded.c_str(), "A8", -1},
        {"\xE4"
         "1",
         "z1", 1}, // bytes above 0x7F after ASCII
    };
    for (const OrderCase& c : cases) {
        EXPECT_EQ(SignOf(Cutlist::PlacementManager::CompareIds(c.a, c.b)), c.sign)
            << c.a << " vs " << c.b;
        EXPECT_EQ(SignOf(Cutlist::CompareIds(c.b, c.a)), -c.sign) << c.b << " vs " << c.a;
    }
    EXPECT_EQ(Cutlist::CompareIds(nullptr, ""), 0);
}

struct OrderSetCase {
    std::vector<std::string> ids;
    bool consistent; // CompareIds is a strict weak order on them
};

// Sets with and without a consistent order; on every one, the insertion in
// blocks of every size gives the order of the passes.
TEST(IdInsertionSort, GivesThePassesOrderWhetherOrNotTheIdsAreOrdered) {
    const OrderSetCase cases[] = {
        {{}, true},
        {{"A9", "A10", "A2"}, true},
        {{"A9", "A10", "A5x1"}, false}, // A9 < A10 < A5x1 < A9
        {{"9", "10", "10a"}, false},    // 10 < 10a < 9 < 10
        {{"1", "2", "10a"}, true},      // 10a lies between 1 and 2 either way
        {{"1", "12", "1b"}, true},      // nothing lies between 1 and 12 by text
        {{"A1", "A2", "A1b"}, true},
        {{"A1", "A2", "A10", "A1b"}, false},
        {{"A01", "A1", "A0x"}, false}, // A0x between two equal IDs
        {{"A01", "A1", "A1x"}, true},
        {{"B1", "A10", "A9", "C"}, true},
        {{"A9", "A10", "B5x1"}, true},
        {{"x1", "x2", "x1", ""}, true},
        {{"A2", "A10", "A1x", "A3"}, false},
        {{"A5x1", "A10", "A9", "A10", "A9", "A5x1", "A09"}, false},
        // Runs of 19 digits and longer, with leading zeros.
        {{"A" + std::string(20, '9'), "A1" + std::string(19, '0'), "A" + std::string(19, '9'),
          "A0" + std::string(19, '9'), "A18446744073709551616", "A18446744073709551615", "A2"},
         true},
        {{"A" + std::string(21, '1'), "A" + std::string(19, '1') + "x", "A2",
          "A" + std::string(20, '1')},
         false},
    };
    for (const OrderSetCase& c : cases) {
        const std::string text = ::testing::PrintToString(c.ids);
        EXPECT_EQ(reference::IsStrictWeakOrder(c.ids), c.consistent) << text;
        const std::vector<std::size_t> passes = reference::SortById(c.ids);
        const std::vector<uint32_t> expected(passes.begin(), passes.end());
        const std::vector<std::string_view> views(c.ids.begin(), c.ids.end());
        for (std::size_t blockSize : {1, 2, 3, 0})
            for (std::size_t spanSize : {1, 2, 0}) {
                Cutlist::IdInsertionSort sort(views, blockSize, spanSize);
                while (sort.InsertNext()) {
                }
                EXPECT_EQ(sort.Order(), expected)
                    << text << " blocks of " << blockSize << ", spans of " << spanSize;
            }
    }
}

// Random lists of IDs that share prefixes, run into each other by text and
// repeat, in blocks and spans of several sizes, against the passes.
TEST(IdInsertionSort, RandomListsGiveThePassesOrder) {
    std::mt19937 random(7211);
    const char* const prefixes[] = {"", "A", "A5x", "B", "A1", "a"};
    const char* const numbers[] = {"", "0", "1", "01", "2", "5", "9", "10", "19", "100"};
    const char* const tails[] = {"", "", "", "x", "x1", "b"};
    const auto pick = [&](const auto& list) {
        return list[random() % (sizeof list / sizeof list[0])];
    };
    for (int round = 0; round < 60; ++round) {
        std::vector<std::string> ids(random() % 150);
        for (std::string& id : ids)
            id = std::string(pick(prefixes)) + pick(numbers) + pick(tails);
        const std::vector<std::size_t> passes = reference::SortById(ids);
        const std::vector<uint32_t> expected(passes.begin(), passes.end());
        const std::vector<std::string_view> views(ids.begin(), ids.end());
        for (std::size_t blockSize : {1, 3, 7, 0})
            for (std::size_t spanSize : {1, 2, 5, 0}) {
                Cutlist::IdInsertionSort sort(views, blockSize, spanSize);
                while (sort.InsertNext()) {
                }
                ASSERT_EQ(sort.Order(), expected) << ::testing::PrintToString(ids) << " blocks of "
                                                  << blockSize << ", spans of " << spanSize;
            }
    }
}

// Long lists show the window about a thousand times, always at the first and
// last ID; a cancel leaves the groups in their order.
TEST(SortById, LongListsShowTheirStepsSparselyAndCancelLeavesTheOrder) {
    struct Case {
        uint32_t n;
        int32_t cancelAt;
        std::size_t steps;
    };
    const Case cases[] = {{999, 0, 999}, {2500, 0, 1251}, {2500, 1000, 501}, {2500, 1, 1}};
    for (const Case& c : cases) {
        std::vector<std::string> ids;
        for (uint32_t i = 0; i < c.n; ++i)
            ids.push_back(std::to_string(c.n - i));
        cutlisttest::IronGroups groups;
        for (const std::string& id : ids)
            cutlisttest::AddGroup(groups, Cutlist::IronProperties(), id.c_str());
        cutlisttest::RecordingProgress progress(c.cancelAt);
        Cutlist::PlacementManager manager(1, &progress);
        EXPECT_EQ(manager.SortById(groups), c.cancelAt == 0) << c.n;
        EXPECT_EQ(progress.steps.size(), c.steps) << c.n;
        EXPECT_EQ(progress.steps.front(), 1) << c.n;
        if (c.cancelAt != 0) {
            EXPECT_EQ(progress.steps.back(), c.cancelAt);
            EXPECT_EQ(cutlisttest::IdsOf(groups), ids);
        } else {
            EXPECT_EQ(progress.steps.back(), static_cast<int32_t>(c.n));
            EXPECT_EQ(cutlisttest::IdsOf(groups).front(), "1");
        }
    }
}

} // namespace
