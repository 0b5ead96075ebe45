// Growable array of the base kit, 0-based. Out-of-range indices raise
// IndexOutOfRangeException; allocation failure raises OutOfMemoryException.
#pragma once

#include "GS/CheckedVector.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace GS {

// Adds a moving Push, DeleteLast, GetFirst, Contains and equality to CheckedVector; the index
// checks and the OutOfMemoryException mapping come from the base.
template <typename T> class Array : public CheckedVector<T> {
    using Base = CheckedVector<T>;
    using Base::items_;

  public:
    Array() = default;
    Array(std::initializer_list<T> items) : Base(items) {}

    using Base::Push;
    void Push(T&& item) {
        GuardAlloc([&] { items_.push_back(std::move(item)); });
    }
    // Checks for emptiness first, so an empty array raises IndexOutOfRangeException.
    void DeleteLast() {
        this->CheckNotEmpty();
        items_.pop_back();
    }

    T& GetFirst() { return (*this)[0]; }

    // Linear search with T's operator==.
    bool Contains(const T& item) const {
        return std::find(items_.begin(), items_.end(), item) != items_.end();
    }

    bool operator==(const Array& o) const { return items_ == o.items_; }
    bool operator!=(const Array& o) const { return items_ != o.items_; }
};

} // namespace GS
