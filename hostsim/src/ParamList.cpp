/*
 * Holds each Param through a reference-counted Slot so several lists can share one record. The
 * non-const operator[] copies a slot held more than once before returning it, so writing through
 * one list never shows in another. ShareEqual and ShareIfEqual go the other way: they point slots
 * at one record when the contents are Identical bit for bit. Positions are plain indexes into
 * slots_.
 */
#include "hostsim/ParamList.h"

#include <cstring>
#include <utility>

namespace hostsim {

ParamList::ParamList(std::initializer_list<Param> params) {
    slots_.reserve(params.size());
    for (const auto& p : params)
        slots_.push_back(Slot(p));
}

ParamList::ParamList(const std::vector<Param>& params) {
    slots_.reserve(params.size());
    for (const auto& p : params)
        slots_.push_back(Slot(p));
}

Param& ParamList::operator[](std::size_t i) {
    Slot& slot = slots_[i];
    // Copy on write: with use_count 2, this list gets its own copy and the other holder keeps the
    // old record.
    if (slot.use_count() > 1)
        slot = Slot(*slot);
    return *slot;
}

void ParamList::push_back(const Param& p) {
    slots_.push_back(Slot(p));
}

void ParamList::push_back(Param&& p) {
    slots_.push_back(Slot(std::move(p)));
}

ParamList::iterator ParamList::insert(const_iterator pos, const Param& p) {
    const std::size_t i = pos.index();
    slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(i), Slot(p));
    // Returns an iterator at the inserted element's index.
    return {this, i};
}

ParamList::iterator ParamList::erase(const_iterator pos) {
    return erase(pos, pos + 1);
}

ParamList::iterator ParamList::erase(const_iterator first, const_iterator last) {
    const std::size_t i = first.index();
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i),
                 slots_.begin() + static_cast<std::ptrdiff_t>(last.index()));
    // The returned index now names the first element after the erased range, or the end.
    return {this, i};
}

namespace {

// Bit for bit: -0 and 0 are two values here.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// Stricter than ==: numbers compare by bits, so -0 and 0 differ, while a NaN matches its own bit
// pattern.
bool ParamList::Identical(const Param& a, const Param& b) {
    if (!(a.name == b.name && a.type == b.type && a.kind == b.kind &&
          SameBits(a.number, b.number) && a.text == b.text && a.rows == b.rows &&
          a.cols == b.cols && a.numbers.size() == b.numbers.size() && a.texts == b.texts))
        return false;
    for (std::size_t i = 0; i < a.numbers.size(); ++i)
        if (!SameBits(a.numbers[i], b.numbers[i]))
            return false;
    return true;
}

void ParamList::ShareEqual(const ParamList& other) {
    // Only the common prefix is visited; the pointer test skips slots that are already shared.
    for (std::size_t i = 0; i < slots_.size() && i < other.slots_.size(); ++i)
        if (slots_[i] != other.slots_[i] && Identical(*slots_[i], *other.slots_[i]))
            slots_[i] = other.slots_[i];
}

bool ParamList::ShareIfEqual(std::size_t i, const ParamList& other, std::size_t j) {
    // Slots that already point to the same record count as equal without comparing contents.
    if (slots_[i] != other.slots_[j] && !Identical(*slots_[i], *other.slots_[j]))
        return false;
    slots_[i] = other.slots_[j];
    return true;
}

// Compares contents through Param's ==, not sharing, so shared and copied records compare alike.
bool ParamList::operator==(const ParamList& other) const {
    if (slots_.size() != other.slots_.size())
        return false;
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (!(*slots_[i] == *other.slots_[i]))
            return false;
    return true;
}

} // namespace hostsim
