// Hash functions of the kit's hash tables; specialised next to the types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace GS {

template <typename K> struct Hasher {
    std::size_t operator()(const K& key) const { return std::hash<K>()(key); }
};

// FNV-1a over raw bytes.
inline std::size_t HashBytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t h = 1469598103934665603ULL;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ULL;
    }
    return static_cast<std::size_t>(h);
}

} // namespace GS
