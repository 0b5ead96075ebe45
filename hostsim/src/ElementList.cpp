/*
 * Keeps elements behind shared pointers so that copies of the list can share them, and copies an
 * element only when a writable reference or a replacement reaches a slot that another holder also
 * owns. Writable access, Replace and Take check the slot's use count before touching it. Insert
 * and erase work on positions taken from iterator indices. Equality compares element values, not
 * pointers.
 */
#include "hostsim/ElementList.h"

#include "hostsim/Model.h"

#include <utility>

namespace hostsim {

ElementList::ElementList(std::initializer_list<Element> elements) {
    slots_.reserve(elements.size());
    for (const auto& e : elements)
        slots_.push_back(std::make_shared<Element>(e));
}

Element& ElementList::operator[](std::size_t i) {
    std::shared_ptr<Element>& slot = slots_[i];
    // A shared slot is cloned before a writable reference is handed out, so writing through it
    // never shows up in another list that holds the same element.
    if (slot.use_count() > 1)
        slot = std::make_shared<Element>(*slot);
    return *slot;
}

Element& ElementList::at(std::size_t i) {
    // vector::at throws std::out_of_range for a bad index before the copy-on-write path runs.
    static_cast<void>(slots_.at(i));
    return (*this)[i];
}

void ElementList::push_back(const Element& e) {
    slots_.push_back(std::make_shared<Element>(e));
}

void ElementList::push_back(Element&& e) {
    slots_.push_back(std::make_shared<Element>(std::move(e)));
}

ElementList::iterator ElementList::insert(const_iterator pos, const Element& e) {
    const std::size_t i = pos.index();
    slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(i), std::make_shared<Element>(e));
    // The returned iterator names the new element at the same index pos had.
    return {this, i};
}

ElementList::iterator ElementList::erase(const_iterator pos) {
    return erase(pos, pos + 1);
}

ElementList::iterator ElementList::erase(const_iterator first, const_iterator last) {
    const std::size_t i = first.index();
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i),
                 slots_.begin() + static_cast<std::ptrdiff_t>(last.index()));
    return {this, i};
}

void ElementList::Replace(std::size_t i, Element&& e) {
    std::shared_ptr<Element>& slot = slots_[i];
    // The sole owner is overwritten in place; a shared element gets a fresh one, so other holders
    // keep the old value.
    if (slot.use_count() == 1)
        *slot = std::move(e);
    else
        slot = std::make_shared<Element>(std::move(e));
}

Element ElementList::Take(std::size_t i) {
    const auto at = slots_.begin() + static_cast<std::ptrdiff_t>(i);
    // The element is moved out only when no other holder could still see it; otherwise it is
    // copied.
    Element gone = at->use_count() == 1 ? std::move(**at) : **at;
    slots_.erase(at);
    return gone;
}

bool ElementList::operator==(const ElementList& other) const {
    if (size() != other.size())
        return false;
    for (std::size_t i = 0; i < size(); ++i)
        if (*slots_[i] != *other.slots_[i])
            return false;
    return true;
}

} // namespace hostsim
