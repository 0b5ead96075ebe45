// A GS::VAArray of pointers that owns what they point to: deleted with the
// array, or when taken out with Remove. Moving items between two arrays hands
// them over.
#pragma once

#include "GS/VAArray.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

namespace Cutlist {

template <typename T> class OwnedPointers {
  public:
    explicit OwnedPointers(uint32_t capacity = 50) : items_(capacity) {}
    OwnedPointers(const OwnedPointers&) = delete;
    OwnedPointers& operator=(const OwnedPointers&) = delete;
    OwnedPointers(OwnedPointers&& other) noexcept : items_(std::move(other.items_)) {
        other.items_.Clear();
    }
    ~OwnedPointers() { Clear(); }

    uint32_t GetItemCount() const { return items_.GetItemCount(); }
    bool IsEmpty() const { return items_.IsEmpty(); }
    // 0-based; out-of-range indices raise the kit's exception.
    T* operator[](uint32_t i) const { return items_[i]; }

    T* Push(std::unique_ptr<T> item) {
        items_.Push(item.get());
        return item.release();
    }
    // Deletes the item at i; later items move down.
    void Remove(uint32_t i) {
        std::unique_ptr<T> owned(items_[i]);
        items_.Delete(i);
    }
    // Deletes the items at positions, which run from the highest down without
    // repeats: as removing them one by one in that order does, each removal
    // leaving the lower positions where they were, in one pass. Positions in
    // another order or out of range raise std::invalid_argument and change
    // nothing.
    void RemoveDescending(const GS::VAArray<int32_t>& positions) {
        const uint32_t m = positions.GetItemCount();
        const uint32_t n = items_.GetItemCount();
        for (uint32_t k = 0; k < m; ++k)
            if (positions[k] < 0 || static_cast<uint32_t>(positions[k]) >= n ||
                (k > 0 && positions[k] >= positions[k - 1]))
                throw std::invalid_argument("positions to remove must run from the highest down");
        if (m == 0)
            return;
        // The lowest position is the last; the kept items above it close up.
        uint32_t next = m;
        uint32_t write = static_cast<uint32_t>(positions[m - 1]);
        for (uint32_t read = write; read < n; ++read) {
            if (next > 0 && static_cast<uint32_t>(positions[next - 1]) == read) {
                delete items_[read];
                --next;
            } else {
                items_[write++] = items_[read];
            }
        }
        items_.SetSize(write);
    }
    void Clear() {
        for (T* item : items_)
            delete item;
        items_.Clear();
    }
    // Appends all of other's items in order; other is left empty. The array
    // grows geometrically, so a list that takes k others in turn is not
    // copied k times. When memory runs out, both stay as they were.
    void TakeAll(OwnedPointers& other) {
        if (items_.IsEmpty()) {
            std::swap(items_, other.items_);
            return;
        }
        const uint32_t count = items_.GetItemCount();
        try {
            for (T* item : other.items_)
                items_.Push(item);
        } catch (...) {
            items_.SetSize(count);
            throw;
        }
        other.items_.Clear();
    }
    void Swap(uint32_t i, uint32_t j) { std::swap(items_[i], items_[j]); }

    // The pointers themselves, for reordering; whoever drops one through it
    // deletes it.
    GS::VAArray<T*>& Order() { return items_; }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    GS::VAArray<T*> items_;
};

} // namespace Cutlist
