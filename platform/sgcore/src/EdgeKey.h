// Hash keys for the edges of indexed loops.
#pragma once

#include <algorithm>
#include <cstdint>

namespace sgkernel {

// The edge between points a and b, whichever way it runs.
inline std::uint64_t EdgeKey(int a, int b) {
    const auto lo = static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::min(a, b)));
    const auto hi = static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::max(a, b)));
    return (hi << 32) | lo;
}

// The edge running from a to b; b to a has another key.
inline std::uint64_t DirectedEdgeKey(int a, int b) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
           static_cast<std::uint32_t>(b);
}

} // namespace sgkernel
