// Positions chained by hash: each position links to the next one appended
// under the same hash, so a hash's positions are walked in the order they
// were appended. The chains' ends sit in a table with open addressing: no
// allocation per position or per hash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Cutlist {

class HashChains {
  public:
    static constexpr uint32_t End = UINT32_MAX;

    // Room for about expected hashes before the table grows.
    explicit HashChains(std::size_t expected = 0);

    // Appends position, larger than every position appended before, under hash.
    void Append(uint64_t hash, uint32_t position);
    // The first position appended under hash; End when there is none.
    uint32_t First(uint64_t hash) const;
    // The position appended under the same hash after position; End at the last.
    uint32_t Next(uint32_t position) const {
        return position < next_.size() ? next_[position] : End;
    }

  private:
    struct Slot {
        uint64_t hash = 0;
        uint32_t first = End; // End: the slot is free
        uint32_t last = End;
    };
    std::size_t SlotOf(uint64_t hash) const;
    void Grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    std::vector<uint32_t> next_;
};

} // namespace Cutlist
