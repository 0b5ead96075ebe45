// A random-access iterator over a list by position: it reads through the
// list's own operator[], so a list that shares or copies its entries on
// write decides what each access does.
#pragma once

#include <cstddef>
#include <iterator>
#include <type_traits>

namespace hostsim {

// Const picks both the list's constness and the reference type, so a mutable iterator calls the
// list's non-const operator[] (for ElementList, the one that copies a shared element).
template <typename List, typename Value, bool Const> class IndexIterator {
  public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using reference = std::conditional_t<Const, const Value&, Value&>;
    using pointer = std::conditional_t<Const, const Value*, Value*>;
    using ListRef = std::conditional_t<Const, const List, List>;

    IndexIterator() = default;
    IndexIterator(ListRef* list, std::size_t i) : list_(list), i_(i) {}
    // Only a mutable iterator converts to a const one; enable_if removes this constructor from the
    // mutable instantiation.
    template <bool C = Const, typename = std::enable_if_t<C>>
    IndexIterator(const IndexIterator<List, Value, false>& o) : list_(o.list_), i_(o.i_) {}

    // Each dereference asks the list again rather than caching a pointer, so a reference taken
    // before a write may still point at the shared element.
    reference operator*() const { return (*list_)[i_]; }
    pointer operator->() const { return &**this; }
    reference operator[](difference_type n) const { return *(*this + n); }
    IndexIterator& operator++() { return ++i_, *this; }
    IndexIterator operator++(int) { return IndexIterator(list_, i_++); }
    IndexIterator& operator--() { return --i_, *this; }
    IndexIterator operator--(int) { return IndexIterator(list_, i_--); }
    // A negative n converts to size_t and wraps, so the sum still lands right: index 5 plus -2
    // gives 3.
    IndexIterator& operator+=(difference_type n) { return i_ += n, *this; }
    IndexIterator& operator-=(difference_type n) { return i_ -= n, *this; }
    IndexIterator operator+(difference_type n) const { return IndexIterator(list_, i_ + n); }
    friend IndexIterator operator+(difference_type n, const IndexIterator& it) { return it + n; }
    IndexIterator operator-(difference_type n) const { return IndexIterator(list_, i_ - n); }
    // Signed so a position before o is negative: index 2 minus index 5 gives -3.
    difference_type operator-(const IndexIterator& o) const {
        return static_cast<difference_type>(i_) - static_cast<difference_type>(o.i_);
    }
    // Only positions are compared, never the list, so iterators over different lists compare by
    // index alone.
    bool operator==(const IndexIterator& o) const { return i_ == o.i_; }
    bool operator!=(const IndexIterator& o) const { return i_ != o.i_; }
    bool operator<(const IndexIterator& o) const { return i_ < o.i_; }
    bool operator>(const IndexIterator& o) const { return i_ > o.i_; }
    bool operator<=(const IndexIterator& o) const { return i_ <= o.i_; }
    bool operator>=(const IndexIterator& o) const { return i_ >= o.i_; }
    std::size_t index() const { return i_; }

  private:
    // Lets the const instantiation's converting constructor read list_ and i_.
    friend class IndexIterator<List, Value, true>;
    ListRef* list_ = nullptr;
    std::size_t i_ = 0;
};

} // namespace hostsim
