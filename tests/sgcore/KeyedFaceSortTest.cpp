// The radix sort of keyed faces against std::sort of the same pairs, on
// random runs of every shape it meets: edge keys of small and large point
// numbers, keys that differ only in high bytes, runs of one key, faces in
// order and out of order, lengths on both sides of the comparing cutoff.
#include "src/KeyedFaceSort.h"
#include "../common/PortableRandom.h"
#include "src/EdgeKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using sgkernel::KeyedFace;
using testcommon::PortableRandom;

namespace {

enum class Keys { SmallEdges, LargeEdges, HighBytes, OneKey, FewKeys, AnyBits };

std::uint64_t MakeKey(Keys keys, PortableRandom& random) {
    switch (keys) {
    case Keys::SmallEdges:
        return sgkernel::EdgeKey(random.Int(0, 200), random.Int(0, 200));
    case Keys::LargeEdges:
        return sgkernel::EdgeKey(random.Int(0, 2000000000), random.Int(-5, 2000000000));
    case Keys::HighBytes:
        return static_cast<std::uint64_t>(random.Int(0, 255)) << 56 | 0x1234;
    case Keys::OneKey:
        return 0xABCDEF0123ULL;
    case Keys::FewKeys:
        return sgkernel::EdgeKey(random.Int(0, 3), 7);
    case Keys::AnyBits:
        return random.Next();
    }
    return 0;
}

TEST(KeyedFaceSortTest, SortsAsComparingThePairsDoes) {
    struct Case {
        const char* name;
        Keys keys;
        int length;
        bool facesInOrder;
    };
    const Case cases[] = {
        {"short, small edges", Keys::SmallEdges, 20, true},
        {"at the cutoff", Keys::SmallEdges, 64, true},
        {"small edges", Keys::SmallEdges, 700, true},
        {"large edges", Keys::LargeEdges, 700, true},
        {"high bytes only", Keys::HighBytes, 500, true},
        {"one key", Keys::OneKey, 300, true},
        {"few keys", Keys::FewKeys, 300, true},
        {"any bits", Keys::AnyBits, 3000, true},
        {"faces out of order", Keys::SmallEdges, 700, false},
        {"faces out of order, few keys", Keys::FewKeys, 300, false},
    };
    PortableRandom random(20261213);
    for (const Case& c : cases)
        for (int round = 0; round < 20; ++round) {
            std::vector<KeyedFace> items;
            int face = random.Int(-3, 3);
            for (int i = 0; i < c.length; ++i) {
                if (c.facesInOrder)
                    face += random.Chance(0.3) ? 1 : 0;
                else
                    face = random.Int(0, 50);
                items.emplace_back(MakeKey(c.keys, random), face);
            }
            std::vector<KeyedFace> expected = items;
            std::sort(expected.begin(), expected.end());
            sgkernel::SortKeyedFaces(items);
            ASSERT_EQ(expected, items) << c.name << ", round " << round;
        }
}

} // namespace
