// Portable random numbers for the tests' generated cases: the same numbers
// with every standard library, so fixed seeds give the same cases everywhere.
#pragma once

#include <cstdint>

namespace testcommon {

class PortableRandom {
  public:
    explicit PortableRandom(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    double Uniform(double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(Next() >> 11) * 0x1.0p-53;
    }
    int Int(int lo, int hi) { // inclusive
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo + 1);
        return static_cast<int>(lo + static_cast<std::int64_t>(Next() % span));
    }
    bool Chance(double p) { return Uniform(0.0, 1.0) < p; }

  private:
    std::uint64_t state_;
};

} // namespace testcommon
