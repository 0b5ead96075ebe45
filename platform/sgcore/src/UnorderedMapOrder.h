// The order in which a std::unordered_map of 64-bit keys runs over its keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sgkernel {

// Fills order with the positions of keys (distinct, in the order they were
// first inserted) in the order that a std::unordered_map<std::uint64_t, T>,
// reserved for `reserved` entries before the inserts, iterates them.
//
// While no insert grows the table, the map's list holds the buckets in the
// reverse order of their first insert and each bucket's keys in the reverse
// order of theirs; that is worked out here on arrays. When the table would
// grow, a map is filled to ask it.
inline void UnorderedMapOrder(const std::vector<std::uint64_t>& keys, std::size_t reserved,
                              std::vector<int>& order) {
    const std::size_t count = keys.size();
    order.resize(count);
    const std::size_t buckets =
        std::__detail::_Prime_rehash_policy{}._M_next_bkt(reserved > 0 ? reserved : 1);
    if (count > buckets) {
        std::unordered_map<std::uint64_t, int> map;
        map.reserve(reserved);
        for (std::size_t i = 0; i < count; ++i)
            map.emplace(keys[i], static_cast<int>(i));
        std::size_t at = 0;
        for (const auto& entry : map)
            order[at++] = entry.second;
        return;
    }
    // Each bucket's group number in the order of first insert, and sizes.
    std::vector<int> groupOfBucket(buckets, -1);
    std::vector<int> groupOfKey(count);
    std::vector<int> start;
    start.reserve(count + 1);
    for (std::size_t i = 0; i < count; ++i) {
        int& group = groupOfBucket[keys[i] % buckets];
        if (group < 0) {
            group = static_cast<int>(start.size());
            start.push_back(0);
        }
        groupOfKey[i] = group;
        ++start[group];
    }
    // The last group first: its start is 0.
    int next = 0;
    for (std::size_t g = start.size(); g-- > 0;) {
        const int size = start[g];
        start[g] = next;
        next += size;
    }
    for (std::size_t i = count; i-- > 0;)
        order[start[groupOfKey[i]]++] = static_cast<int>(i);
}

} // namespace sgkernel
