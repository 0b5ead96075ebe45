// Growable array of the base kit, 0-based. Out-of-range indices raise
// IndexOutOfRangeException; allocation failure raises OutOfMemoryException.
#pragma once

#include "GS/Exception.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace GS {

template <typename T> class Array {
  public:
    using Iterator = typename std::vector<T>::iterator;
    using ConstIterator = typename std::vector<T>::const_iterator;

    Array() = default;
    Array(std::initializer_list<T> items) : items_(items) {}

    void Push(const T& item) {
        GuardAlloc([&] { items_.push_back(item); });
    }
    void Push(T&& item) {
        GuardAlloc([&] { items_.push_back(std::move(item)); });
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
    void DeleteLast() {
        if (items_.empty())
            throw IndexOutOfRangeException();
        items_.pop_back();
    }
    void Clear() { items_.clear(); }
    // New items are value-initialised.
    void SetSize(uint32_t n) {
        GuardAlloc([&] { items_.resize(n); });
    }
    void Reserve(uint32_t n) {
        GuardAlloc([&] { items_.reserve(n); });
    }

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
    T& GetFirst() { return (*this)[0]; }
    T& GetLast() {
        if (items_.empty())
            throw IndexOutOfRangeException();
        return items_.back();
    }
    const T& GetLast() const {
        if (items_.empty())
            throw IndexOutOfRangeException();
        return items_.back();
    }

    bool Contains(const T& item) const {
        return std::find(items_.begin(), items_.end(), item) != items_.end();
    }

    Iterator begin() { return items_.begin(); }
    Iterator end() { return items_.end(); }
    ConstIterator begin() const { return items_.begin(); }
    ConstIterator end() const { return items_.end(); }

    bool operator==(const Array& o) const { return items_ == o.items_; }
    bool operator!=(const Array& o) const { return items_ != o.items_; }

  private:
    void Check(uint32_t i) const {
        if (i >= items_.size())
            throw IndexOutOfRangeException();
    }

    std::vector<T> items_;
};

} // namespace GS
