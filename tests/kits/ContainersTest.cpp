/*
 * Exercises the kit's containers. GS::Array keeps order and throws on bad indices or failed
 * allocation. VAArray zero-fills when it grows and keeps the prefix when it shrinks. HashTable
 * separates Add from Put, iterates in insertion order, and copies, assigns and moves into
 * independent tables.
 */
#include "GS/Array.h"
#include "GS/Guid.h"
#include "GS/HashTable.h"
#include "GS/VAArray.h"

#include <gtest/gtest.h>

#include <string>

#if defined(__SANITIZE_ADDRESS__)
// Set under either compiler's address sanitizer flag, so the huge-allocation test can skip itself.
#define KITS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KITS_ASAN 1
#endif
#endif

namespace {

TEST(Array, InsertAndDeleteKeepOrder) {
    GS::Array<std::string> a{"b", "d"};
    // Trace: b d → a b d → a b c d → a b c d e, then Delete(1) removes b.
    a.Insert(0, "a");
    a.Insert(2, "c");
    a.Insert(a.GetSize(), "e");
    a.Delete(1);
    EXPECT_EQ(a, (GS::Array<std::string>{"a", "c", "d", "e"}));
    EXPECT_EQ(a.GetLast(), "e");
}

TEST(Array, OutOfRangeIndicesThrow) {
    GS::Array<int> a{1};
    EXPECT_THROW(a[1], GS::IndexOutOfRangeException);
    EXPECT_THROW(a.Delete(1), GS::IndexOutOfRangeException);
    // Inserting at the size appends (as above), but size + 1 is out of range.
    EXPECT_THROW(a.Insert(2, 0), GS::IndexOutOfRangeException);
    a.Clear();
    EXPECT_THROW(a.GetLast(), GS::IndexOutOfRangeException);
}

TEST(Array, FailedAllocationRaisesOutOfMemory) {
#ifdef KITS_ASAN
    GTEST_SKIP() << "the address sanitizer aborts on huge requests";
#else
    struct Big {
        char bytes[1 << 16];
    };
    GS::Array<Big> a;
    // 0xFFFFFFFF items of 64 KiB each cannot be allocated; after the throw the array is still
    // empty.
    EXPECT_THROW(a.Reserve(0xFFFFFFFFu), GS::OutOfMemoryException);
    EXPECT_TRUE(a.IsEmpty());
#endif
}

TEST(VAArray, GrowingZeroFillsAndShrinkingKeepsThePrefix) {
    GS::VAArray<API_Guid> v(50);
    EXPECT_EQ(v.GetItemCount(), 0u);
    API_Guid g = GS::Guid("{0E02560F-F2D4-4111-B77D-A281F38B95E3}").ToAPIGuid();
    v.Push(g);
    // Growing from 1 to 3 zero-fills, so v[2] equals APINULLGuid.
    v.SetSize(3);
    EXPECT_EQ(v.GetSize(), 3u);
    EXPECT_EQ(v[0], g);
    EXPECT_EQ(v[2], APINULLGuid);
    v.SetSize(1);
    EXPECT_EQ(v[0], g);
    EXPECT_THROW(v[1], GS::IndexOutOfRangeException);
}

TEST(HashTable, AddRefusesPresentKeyAndPutReplaces) {
    GS::HashTable<GS::UniString, int> t;
    EXPECT_TRUE(t.Add(GS::UniString("a"), 1));
    // Add refuses a key that is present and keeps the old value; Put replaces it.
    EXPECT_FALSE(t.Add(GS::UniString("a"), 2));
    EXPECT_EQ(t.Get(GS::UniString("a")), 1);
    t.Put(GS::UniString("a"), 3);
    EXPECT_EQ(t.Get(GS::UniString("a")), 3);
    EXPECT_EQ(t.GetSize(), 1u);

    int v = -1;
    // The pointer form of Get leaves v untouched on a miss; the value form throws and GetPtr gives
    // nullptr.
    EXPECT_FALSE(t.Get(GS::UniString("b"), &v));
    EXPECT_EQ(v, -1);
    EXPECT_THROW(t.Get(GS::UniString("b")), GS::IndexOutOfRangeException);
    EXPECT_EQ(t.GetPtr(GS::UniString("b")), nullptr);
}

TEST(HashTable, IteratesInInsertionOrderAcrossDeletes) {
    GS::HashTable<int, char> t;
    // Values are 'a' + key, so 5 → f, 9 → j, 3 → d. Key 1 is deleted and re-added with z, so it
    // comes last: "5f9j3d1z".
    for (int k : {5, 1, 9, 3})
        t.Add(k, static_cast<char>('a' + k));
    EXPECT_TRUE(t.Delete(1));
    EXPECT_FALSE(t.Delete(1));
    t.Add(1, 'z');
    std::string order;
    for (const auto& item : t)
        order += std::to_string(item.first) + item.second;
    EXPECT_EQ(order, "5f9j3d1z");
    EXPECT_FALSE(t.ContainsKey(7));
    EXPECT_TRUE(t.ContainsKey(1));
}

TEST(HashTable, CopiesAreIndependent) {
    auto original = std::make_unique<GS::HashTable<API_Guid, int>>();
    const API_Guid a = GS::Guid("{D6AB906B-24F6-420B-BE96-61F538489E61}").ToAPIGuid();
    const API_Guid b = GS::Guid("{18DF2262-A61F-4A0B-B6E5-980A05B72A89}").ToAPIGuid();
    original->Add(a, 1);
    original->Add(b, 2);

    GS::HashTable<API_Guid, int> copy(*original);
    GS::HashTable<API_Guid, int> assigned;
    assigned.Add(b, 99);
    assigned = *original;
    // The original is changed and then destroyed after the copies are taken. Both copies must
    // still read a as 1, and assigned's own earlier b is replaced by the original's.
    original->Put(a, 10);
    original.reset();

    for (auto* t : {&copy, &assigned}) {
        EXPECT_EQ(t->Get(a), 1);
        t->Put(b, 20);
        EXPECT_TRUE(t->Delete(a));
        EXPECT_EQ(t->GetSize(), 1u);
        // With a deleted, b is the only and so the first item.
        EXPECT_EQ(t->begin()->second, 20);
    }

    GS::HashTable<API_Guid, int> moved(std::move(copy));
    EXPECT_EQ(moved.Get(b), 20);
    // The moved-from table is left empty.
    EXPECT_TRUE(copy.IsEmpty());
}

} // namespace
