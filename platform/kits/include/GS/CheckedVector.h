// The part Array and VAArray share: a std::vector whose indices are checked
// (IndexOutOfRangeException) and whose growth raises OutOfMemoryException.
#pragma once

#include "GS/Exception.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace GS {

// The constructors are protected, so it is used only through derived classes such as Array.
template <typename T> class CheckedVector {
  public:
    using Iterator = typename std::vector<T>::iterator;
    using ConstIterator = typename std::vector<T>::const_iterator;

    void Push(const T& item) {
        GuardAlloc([&] { items_.push_back(item); });
    }
    // Inserts before index i (i == GetSize() appends).
    void Insert(uint32_t i, const T& item) {
        // Uses > rather than >=, so i equal to the size is accepted and appends; for example, size
        // 3 accepts i from 0 to 3.
        if (i > items_.size())
            throw IndexOutOfRangeException();
        GuardAlloc([&] { items_.insert(items_.begin() + i, item); });
    }
    void Delete(uint32_t i) {
        Check(i);
        // Items after i move down one place, so their indices drop by one.
        items_.erase(items_.begin() + i);
    }
    void Clear() { items_.clear(); }
    // New items are value-initialised (zero-filled for plain records).
    void SetSize(uint32_t n) {
        // Shrinking drops trailing items; a size beyond max_size() raises std::length_error, which
        // GuardAlloc turns into OutOfMemoryException.
        GuardAlloc([&] { items_.resize(n); });
    }
    void Reserve(uint32_t n) {
        GuardAlloc([&] { items_.reserve(n); });
    }

    // Narrows the std::vector size to 32 bits.
    uint32_t GetSize() const { return static_cast<uint32_t>(items_.size()); }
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
        CheckNotEmpty();
        return items_.back();
    }
    const T& GetLast() const {
        CheckNotEmpty();
        return items_.back();
    }

    Iterator begin() { return items_.begin(); }
    Iterator end() { return items_.end(); }
    ConstIterator begin() const { return items_.begin(); }
    ConstIterator end() const { return items_.end(); }

  protected:
    CheckedVector() = default;
    CheckedVector(std::initializer_list<T> items) : items_(items) {}

    // Shared by operator[] and Delete; a valid index is below the current size, so every index
    // fails on an empty vector.
    void Check(uint32_t i) const {
        if (i >= items_.size())
            throw IndexOutOfRangeException();
    }
    void CheckNotEmpty() const {
        if (items_.empty())
            throw IndexOutOfRangeException();
    }

    std::vector<T> items_;
};

} // namespace GS
