// The worked-out order must be the one a reserved std::unordered_map runs
// over its keys, whether the keys share buckets, fill the table exactly or
// outgrow it.
#include "src/UnorderedMapOrder.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <unordered_set>

namespace {

std::vector<int> MapOrder(const std::vector<std::uint64_t>& keys, std::size_t reserved) {
    std::unordered_map<std::uint64_t, int> map;
    map.reserve(reserved);
    for (std::size_t i = 0; i < keys.size(); ++i)
        map.emplace(keys[i], static_cast<int>(i));
    std::vector<int> order;
    for (const auto& entry : map)
        order.push_back(entry.second);
    return order;
}

TEST(UnorderedMapOrderTest, MatchesTheMap) {
    const struct {
        const char* name;
        std::size_t reserved;
        std::size_t count;
        std::uint64_t range; // keys drawn below this; small ranges share buckets
    } cases[] = {
        {"no keys", 32, 0, 1000},
        {"one key", 32, 1, 1000},
        {"few keys, wide range", 80, 30, 1ULL << 62},
        {"keys crowding few buckets", 200, 150, 100000},
        {"edge keys of a small solid", 48, 24, 1ULL << 36},
        {"as many keys as reserved", 97, 97, 1ULL << 40},
        {"more keys than buckets", 40, 300, 1ULL << 40},
        {"far more keys than reserved", 8, 5000, 1ULL << 40},
        {"nothing reserved", 0, 50, 1000},
    };
    std::mt19937_64 random(5);
    for (const auto& c : cases)
        for (int round = 0; round < 20; ++round) {
            std::uniform_int_distribution<std::uint64_t> draw(0, c.range - 1);
            std::vector<std::uint64_t> keys;
            std::unordered_set<std::uint64_t> seen;
            while (keys.size() < c.count) {
                const std::uint64_t key = draw(random);
                if (seen.insert(key).second)
                    keys.push_back(key);
            }
            std::vector<int> order;
            sgkernel::UnorderedMapOrder(keys, c.reserved, order);
            ASSERT_EQ(MapOrder(keys, c.reserved), order) << c.name << " round " << round;
        }
}

// Around the point where the map's table grows: one key short of filling
// its buckets, filling them, and one past.
TEST(UnorderedMapOrderTest, MatchesTheMapWhereTheTableGrows) {
    std::mt19937_64 random(29);
    for (std::size_t reserved : {1, 8, 13, 40, 97, 800, 2400})
        for (int past : {-1, 0, 1}) {
            std::unordered_map<std::uint64_t, int> probe;
            probe.reserve(reserved);
            const std::size_t count = probe.bucket_count() + past;
            std::vector<std::uint64_t> keys;
            std::unordered_set<std::uint64_t> seen;
            while (keys.size() < count) {
                const std::uint64_t key = random() % (4 * count + 8);
                if (seen.insert(key).second)
                    keys.push_back(key);
            }
            std::vector<int> order;
            sgkernel::UnorderedMapOrder(keys, reserved, order);
            ASSERT_EQ(MapOrder(keys, reserved), order) << reserved << " reserved, " << past;
        }
}

// Edge keys as the solid building makes them: the larger corner in the
// high half, about two keys a face and eight a face reserved.
TEST(UnorderedMapOrderTest, MatchesTheMapOnEdgeKeys) {
    std::mt19937_64 random(17);
    for (int round = 0; round < 200; ++round) {
        const int faces = 4 + static_cast<int>(random() % 300);
        const int points = 4 + static_cast<int>(random() % (4 * faces));
        std::uniform_int_distribution<int> corner(0, points - 1);
        std::vector<std::uint64_t> keys;
        std::unordered_set<std::uint64_t> seen;
        const std::size_t count = static_cast<std::size_t>(faces) * (1 + random() % 6);
        for (std::size_t tries = 0; keys.size() < count && tries < 20 * count; ++tries) {
            const int a = corner(random), b = corner(random);
            if (a == b)
                continue;
            const std::uint64_t key = (static_cast<std::uint64_t>(std::max(a, b)) << 32) |
                                      static_cast<std::uint64_t>(std::min(a, b));
            if (seen.insert(key).second)
                keys.push_back(key);
        }
        std::vector<int> order;
        sgkernel::UnorderedMapOrder(keys, static_cast<std::size_t>(faces) * 8, order);
        ASSERT_EQ(MapOrder(keys, static_cast<std::size_t>(faces) * 8), order) << "round " << round;
    }
}

} // namespace
