/*
 * Looks up, adds and removes nonzero addresses in a power-of-two array with linear probing, where
 * 0 marks an empty slot. Insert doubles the array, starting from 64 slots, before it would pass
 * half full, so every probe loop reaches an empty slot and ends. Erase closes the gap it leaves by
 * shifting later entries back rather than leaving markers. That lets Contains stop at the first
 * empty slot.
 */
#include "HandleSet.h"

namespace hostsim {

std::size_t HandleSet::Home(uintptr_t k) const {
    // Fibonacci hashing of the address; its low bits are alignment.
    const uint64_t h = static_cast<uint64_t>(k >> 4) * 0x9E3779B97F4A7C15ull;
    // The mask works only because the array size is a power of two; it keeps the upper half of the
    // product within the table.
    return static_cast<std::size_t>(h >> 32) & (slots_.size() - 1);
}

bool HandleSet::Contains(const void* p) const {
    const auto k = reinterpret_cast<uintptr_t>(p);
    // Null is never stored, because 0 means an empty slot.
    if (k == 0 || slots_.empty())
        return false;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Home(k);; i = (i + 1) & mask) {
        if (slots_[i] == k)
            return true;
        if (slots_[i] == 0)
            return false;
    }
}

bool HandleSet::Insert(const void* p) {
    const auto k = reinterpret_cast<uintptr_t>(p);
    if (k == 0)
        return false;
    // At most half full, so that probes stay short.
    if ((count_ + 1) * 2 > slots_.size())
        Rehash(slots_.empty() ? 64 : slots_.size() * 2);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Home(k);; i = (i + 1) & mask) {
        if (slots_[i] == k)
            return false;
        if (slots_[i] == 0) {
            slots_[i] = k;
            ++count_;
            return true;
        }
    }
}

bool HandleSet::Erase(const void* p) {
    const auto k = reinterpret_cast<uintptr_t>(p);
    if (k == 0 || slots_.empty())
        return false;
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Home(k);
    while (slots_[i] != k) {
        if (slots_[i] == 0)
            return false;
        i = (i + 1) & mask;
    }
    // Shift back the members after the hole that probed past it.
    for (std::size_t j = (i + 1) & mask; slots_[j] != 0; j = (j + 1) & mask) {
        const std::size_t home = Home(slots_[j]);
        // Whether home lies cyclically in (i, j]: then j stays.
        const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (!stays) {
            slots_[i] = slots_[j];
            i = j;
        }
    }
    slots_[i] = 0;
    --count_;
    return true;
}

void HandleSet::Clear() {
    slots_.clear();
    count_ = 0;
}

void HandleSet::Rehash(std::size_t capacity) {
    std::vector<uintptr_t> old;
    old.swap(slots_);
    slots_.assign(capacity, 0);
    const std::size_t mask = capacity - 1;
    // No duplicate check is needed on reinsertion, since the old array held each address once.
    for (uintptr_t k : old) {
        if (k == 0)
            continue;
        std::size_t i = Home(k);
        while (slots_[i] != 0)
            i = (i + 1) & mask;
        slots_[i] = k;
    }
}

} // namespace hostsim
