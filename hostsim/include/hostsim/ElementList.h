// A database's elements in their order. A copy of the list shares each
// element with the list it was copied from (the model an undo step keeps)
// until the element is written: reading never copies, and reaching an element
// through a non-const access copies that element alone when another list
// still shares it. Iterators and references stay valid as a std::vector's
// would, but for one thing: writing an element that another list shares
// moves it to a copy of its own, and references to it keep the shared one.
#pragma once

#include "hostsim/IndexIterator.h"

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

namespace hostsim {

struct Element;

class ElementList {
  public:
    using iterator = IndexIterator<ElementList, Element, false>;
    using const_iterator = IndexIterator<ElementList, Element, true>;
    using value_type = Element;
    using size_type = std::size_t;

    ElementList() = default;
    ElementList(std::initializer_list<Element> elements);

    std::size_t size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }
    void reserve(std::size_t n) { slots_.reserve(n); }
    void clear() { slots_.clear(); }

    const Element& operator[](std::size_t i) const { return *slots_[i]; }
    Element& operator[](std::size_t i); // copies the element first when it is shared
    const Element& at(std::size_t i) const { return *slots_.at(i); }
    Element& at(std::size_t i);
    const Element& front() const { return *slots_.front(); }
    const Element& back() const { return *slots_.back(); }
    Element& front() { return (*this)[0]; }
    Element& back() { return (*this)[size() - 1]; }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size()}; }

    void push_back(const Element& e);
    void push_back(Element&& e);
    iterator insert(const_iterator pos, const Element& e);
    iterator erase(const_iterator pos);
    iterator erase(const_iterator first, const_iterator last);
    // Puts e in place of element i, which other lists that share it keep.
    void Replace(std::size_t i, Element&& e);
    // Takes element i out of the list: moved when the list held it alone,
    // else copied.
    Element Take(std::size_t i);
    // Whether element i is held by this list alone.
    bool Owns(std::size_t i) const { return slots_[i].use_count() == 1; }
    // Whether element i of this list and element j of other are one element.
    bool Shares(std::size_t i, const ElementList& other, std::size_t j) const {
        return slots_[i] == other.slots_[j];
    }

    bool operator==(const ElementList& other) const;
    bool operator!=(const ElementList& other) const { return !(*this == other); }

  private:
    std::vector<std::shared_ptr<Element>> slots_;
};

} // namespace hostsim
