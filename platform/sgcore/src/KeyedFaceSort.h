// Sorting edge keys paired with face numbers.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace sgkernel {

using KeyedFace = std::pair<std::uint64_t, int>;

// Sorts the pairs as std::sort does (by key, then by face). Pairs gathered
// face by face come with their faces in order, and then a stable sort of the
// keys alone gives that same order: a radix sort on the key bytes that differ
// between the pairs, free of the mispredicted branches of comparing. Short
// runs and pairs whose faces are out of order are compared as before.
inline void SortKeyedFaces(std::vector<KeyedFace>& items) {
    constexpr std::size_t kRadixFrom = 64;
    const std::size_t n = items.size();
    const auto faceBefore = [](const KeyedFace& a, const KeyedFace& b) {
        return a.second < b.second;
    };
    if (n < kRadixFrom || !std::is_sorted(items.begin(), items.end(), faceBefore)) {
        std::sort(items.begin(), items.end());
        return;
    }
    std::uint64_t any = 0, every = ~std::uint64_t(0);
    for (const KeyedFace& item : items) {
        any |= item.first;
        every &= item.first;
    }
    const std::uint64_t varies = any ^ every;
    // Every slot is written before it is read; only the room is kept.
    static thread_local std::vector<KeyedFace> scratch;
    scratch.resize(n);
    KeyedFace* from = items.data();
    KeyedFace* to = scratch.data();
    for (int shift = 0; shift < 64; shift += 8) {
        if (((varies >> shift) & 0xff) == 0)
            continue;
        std::array<std::size_t, 256> start{};
        for (std::size_t i = 0; i < n; ++i)
            ++start[(from[i].first >> shift) & 0xff];
        std::size_t sum = 0;
        for (std::size_t& s : start) {
            const std::size_t count = s;
            s = sum;
            sum += count;
        }
        for (std::size_t i = 0; i < n; ++i)
            to[start[(from[i].first >> shift) & 0xff]++] = from[i];
        std::swap(from, to);
    }
    if (from != items.data())
        std::copy(from, from + n, items.data());
}

} // namespace sgkernel
