#include "cutlist/HashChains.h"

namespace Cutlist {

HashChains::HashChains(std::size_t expected) {
    std::size_t size = 16;
    while (size < 2 * expected)
        size *= 2;
    slots_.resize(size);
}

// The slot that holds hash, or the free slot where it would go.
std::size_t HashChains::SlotOf(uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    // The high bits of a multiplicative mix, spread over the table.
    std::size_t s = static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (slots_[s].first != End && slots_[s].hash != hash)
        s = (s + 1) & mask;
    return s;
}

void HashChains::Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old)
        if (slot.first != End)
            slots_[SlotOf(slot.hash)] = slot;
}

void HashChains::Append(uint64_t hash, uint32_t position) {
    if (next_.size() <= position)
        next_.resize(static_cast<std::size_t>(position) + 1, End);
    Slot& slot = slots_[SlotOf(hash)];
    if (slot.first == End) {
        slot = {hash, position, position};
        if (2 * ++used_ > slots_.size())
            Grow();
        return;
    }
    next_[slot.last] = position;
    slot.last = position;
}

uint32_t HashChains::First(uint64_t hash) const {
    return slots_[SlotOf(hash)].first;
}

} // namespace Cutlist
