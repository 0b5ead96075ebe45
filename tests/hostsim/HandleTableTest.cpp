// The host's handle table: the live set against a plain reference under
// random inserts and removals, and handles whose bytes move on resize.
#include "HandleSet.h"
#include "Handles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(HandleSet, AgreesWithAPlainSetUnderRandomEdits) {
    // Addresses packed closely, so that probe runs wrap and collide.
    std::vector<char> arena(1 << 16);
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        std::uniform_int_distribution<std::size_t> at(0, 2999);
        hostsim::HandleSet set;
        std::set<const void*> reference;
        for (int step = 0; step < 20000; ++step) {
            const void* p = arena.data() + 16 * at(rng);
            if (rng() % 3 == 0)
                EXPECT_EQ(set.Erase(p), reference.erase(p) == 1);
            else
                EXPECT_EQ(set.Insert(p), reference.insert(p).second);
            ASSERT_EQ(set.Size(), reference.size());
        }
        for (std::size_t i = 0; i < 3000; ++i) {
            const void* p = arena.data() + 16 * i;
            ASSERT_EQ(set.Contains(p), reference.count(p) == 1) << i;
        }
        std::set<const void*> listed;
        set.ForEach([&](void* p) { listed.insert(p); });
        EXPECT_EQ(listed, reference);
    }
}

TEST(HandleTable, BytesKeepTheirContentsWhenTheyMoveOnResize) {
    hostsim::HandleTable table;
    GSHandle h = table.NewCopy("abcdefgh", 8, "memo array ", "ironData");
    ASSERT_NE(h, nullptr);
    GSHandle other = table.New(3, "NewHandle");
    ASSERT_TRUE(table.Resize(h, 12));
    EXPECT_EQ(std::string(*h, 12), std::string("abcdefgh\0\0\0\0", 12));
    ASSERT_TRUE(table.Resize(h, 4));
    ASSERT_TRUE(table.Resize(h, 6));
    EXPECT_EQ(std::string(*h, 6), std::string("abcd\0\0", 6));
    EXPECT_EQ(table.Size(h), 6);
    EXPECT_EQ(table.LiveBytes(), 9);
    EXPECT_EQ(table.Report(), "live handle #1 (6 bytes) from memo array ironData\n"
                              "live handle #2 (3 bytes) from NewHandle\n");
    EXPECT_TRUE(table.Dispose(h));
    EXPECT_FALSE(table.Dispose(h));
    EXPECT_FALSE(table.IsLive(h));
    EXPECT_TRUE(table.IsLive(other));
    EXPECT_EQ(table.Live(), 1);
    EXPECT_EQ(table.LiveBytes(), 3);
    // A memo's part counts as given back once, and only while it is live.
    const int memo = table.NewMemo("GetElementMemo p1");
    GSHandle part = table.NewUnfilled(5, "memo params", {}, memo);
    EXPECT_EQ(table.MemoOf(part), memo);
    EXPECT_EQ(table.LiveMemos(), 1);
    EXPECT_TRUE(table.DisposeMemoPart(part));
    EXPECT_FALSE(table.DisposeMemoPart(part));
    EXPECT_FALSE(table.DisposeMemoPart(h));
    EXPECT_EQ(table.LiveMemos(), 0);
    EXPECT_EQ(table.LiveBytes(), 3);
    EXPECT_EQ(table.Live(), 1);
}

} // namespace

// A large block given back is made again for the next handle of its size:
// a zero-filled one still comes zero-filled, with its own origin and size.
TEST(HandleTable, AReusedBlockComesAsNew) {
    hostsim::HandleTable table;
    for (int64_t size : {int64_t(4096), int64_t(20000)}) {
        SCOPED_TRACE(size);
        GSHandle first = table.NewUnfilled(size, "memo params");
        ASSERT_NE(first, nullptr);
        std::memset(*first, 0x5A, static_cast<std::size_t>(size));
        ASSERT_TRUE(table.Resize(first, size / 2));
        ASSERT_TRUE(table.Dispose(first));
        GSHandle again = table.New(size, "NewHandle");
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(table.Size(again), size);
        EXPECT_EQ(std::string(*again, static_cast<std::size_t>(size)),
                  std::string(static_cast<std::size_t>(size), '\0'));
        EXPECT_EQ(table.Report(), "live handle #" + std::to_string(size == 4096 ? 2 : 4) + " (" +
                                      std::to_string(size) + " bytes) from NewHandle\n");
        ASSERT_TRUE(table.Dispose(again));
    }
    EXPECT_EQ(table.Live(), 0);
    EXPECT_EQ(table.LiveBytes(), 0);
}
