// Variable array of plain records (PODs, pointers), 0-based; lists of owned
// pointers are VAArrays whose owner frees the items. Out-of-range indices
// raise IndexOutOfRangeException; allocation failure raises
// OutOfMemoryException.
#pragma once

#include "GS/Exception.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace GS {

template <typename T> class VAArray {
    static_assert(std::is_trivially_copyable<T>::value, "VAArray holds plain records");

  public:
    using Iterator = typename std::vector<T>::iterator;
    using ConstIterator = typename std::vector<T>::const_iterator;

    VAArray() = default;
    // Room for capacity items, none in use.
    explicit VAArray(uint32_t capacity) { Reserve(capacity); }

    void Push(const T& item) {
        GuardAlloc([&] { items_.push_back(item); });
    }
    // Inserts before index i (i == GetSize() appends).
    void Insert(uint32_t i, const T& item) {
        if (i > items_.size())
            throw IndexOutOfRangeException();
        GuardAlloc([&] { items_.insert(items_.begin() + i, item); });
    }
    void Delete(uint32_t i) {
        Check(i);
        items_.erase(items_.begin() + i);
    }
    void Clear() { items_.clear(); }
    // New items are zero-filled.
    void SetSize(uint32_t n) {
        GuardAlloc([&] { items_.resize(n, T{}); });
    }
    void Reserve(uint32_t n) {
        GuardAlloc([&] { items_.reserve(n); });
    }

    uint32_t GetSize() const { return static_cast<uint32_t>(items_.size()); }
    uint32_t GetItemCount() const { return GetSize(); }
    bool IsEmpty() const { return items_.empty(); }

    T& operator[](uint32_t i) {
        Check(i);
        return items_[i];
    }
    const T& operator[](uint32_t i) const {
        Check(i);
        return items_[i];
    }
    T& GetLast() {
        if (items_.empty())
            throw IndexOutOfRangeException();
        return items_.back();
    }

    Iterator begin() { return items_.begin(); }
    Iterator end() { return items_.end(); }
    ConstIterator begin() const { return items_.begin(); }
    ConstIterator end() const { return items_.end(); }

  private:
    void Check(uint32_t i) const {
        if (i >= items_.size())
            throw IndexOutOfRangeException();
    }

    std::vector<T> items_;
};

} // namespace GS
