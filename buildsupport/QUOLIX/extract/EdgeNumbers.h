// Directed edges by the numbers of their two end points, in the order they
// were added: an exact edge lookup without hashing coordinates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class EdgeNumbers {
  public:
    // Room for capacity edges without growing.
    explicit EdgeNumbers(std::size_t capacity) {
        std::size_t size = 16;
        while (size < 2 * capacity)
            size *= 2;
        slots_.assign(size, 0);
        ends_.reserve(capacity);
    }

    // The position edge a -> b was added at, or -1.
    int64_t Find(uint32_t a, uint32_t b) const {
        const uint64_t key = Key(a, b);
        const uint32_t at = slots_[Slot(key)];
        return at == 0 ? -1 : static_cast<int64_t>(at) - 1;
    }

    // Adds edge a -> b, which Find has just not found, at position Size().
    void Add(uint32_t a, uint32_t b) {
        if (2 * (ends_.size() + 1) > slots_.size())
            Grow();
        const uint64_t key = Key(a, b);
        ends_.push_back(key);
        slots_[Slot(key)] = static_cast<uint32_t>(ends_.size());
    }

    std::size_t Size() const { return ends_.size(); }

  private:
    static uint64_t Key(uint32_t a, uint32_t b) { return uint64_t{a} << 32 | b; }

    // The slot that holds key, or the empty slot where it belongs.
    std::size_t Slot(uint64_t key) const {
        const uint64_t h = key * 0x9E3779B97F4A7C15ull;
        std::size_t i = static_cast<std::size_t>(h ^ (h >> 29)) & (slots_.size() - 1);
        while (slots_[i] != 0 && ends_[slots_[i] - 1] != key)
            i = (i + 1) & (slots_.size() - 1);
        return i;
    }

    void Grow() {
        slots_.assign(2 * slots_.size(), 0);
        for (std::size_t e = 0; e < ends_.size(); ++e)
            slots_[Slot(ends_[e])] = static_cast<uint32_t>(e + 1);
    }

    std::vector<uint32_t> slots_; // position + 1 of each edge; 0 is empty
    std::vector<uint64_t> ends_;  // the two numbers of each edge
};
