/*
 * Finds an element's list and position by GUID or by label across the floor plan's list and each
 * detail database's list, without scanning them on every call. Places are cached in an
 * open-addressing GUID table that is filled lazily. Locate uses a cached place only after Holds
 * confirms the element is still there. Otherwise it indexes the elements appended since the last
 * call, or re-indexes everything when a list shrank or its marked ends changed. LocateLabel keeps
 * a label-to-GUID map on top and resolves each hit through Locate.
 */
#include "hostsim/ElementIndex.h"

#include "hostsim/Model.h"

#include <cstring>

namespace hostsim {

std::size_t GuidHash::operator()(const API_Guid& g) const {
    unsigned char bytes[16];
    // The fields are copied one by one into 16 bytes, so no padding bytes enter the hash.
    std::memcpy(bytes, &g.time_low, 4);
    std::memcpy(bytes + 4, &g.time_mid, 2);
    std::memcpy(bytes + 6, &g.time_hi_and_version, 2);
    bytes[8] = g.clock_seq_hi_and_reserved;
    bytes[9] = g.clock_seq_low;
    std::memcpy(bytes + 10, g.node, 6);
    uint64_t h = 1469598103934665603ull; // FNV-1a
    for (unsigned char b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
}

std::size_t ElementIndex::Lists::size() const {
    return 1 + details_->size();
}

const ElementList* ElementIndex::Lists::operator[](std::size_t i) const {
    // Index 0 is the floor plan's list, and index i is the elements of detail database i-1.
    return i == 0 ? plan_ : &(*details_)[i - 1].elements;
}

std::size_t ElementIndex::PlaceTable::Home(const API_Guid& guid) const {
    static_assert(sizeof(API_Guid) == 16, "a GUID is two words");
    uint64_t w[2];
    std::memcpy(w, &guid, sizeof w);
    uint64_t h = (w[0] ^ (w[1] * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
    // Masking needs a power-of-two slot count, which holds because Grow starts at 64 and doubles.
    return static_cast<std::size_t>(h) & (slots_.size() - 1);
}

ElementIndex::Place* ElementIndex::PlaceTable::Find(const API_Guid& guid) {
    if (slots_.empty())
        return nullptr;
    const std::size_t mask = slots_.size() - 1;
    // Linear probing ends at the first unused slot. Since nothing is ever removed singly, no gap
    // can cut a probe chain short.
    for (std::size_t i = Home(guid);; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (!s.used)
            return nullptr;
        if (s.guid == guid)
            return &s.place;
    }
}

ElementIndex::Place* ElementIndex::PlaceTable::Emplace(const API_Guid& guid, const Place& place,
                                                       bool* made) {
    // Keeps at most half the slots used, so every probe reaches an empty slot. The first insert
    // makes 64 slots; a 33rd entry among 64 slots gives 66 > 64, which doubles the table to 128.
    if ((count_ + 1) * 2 > slots_.size())
        Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Home(guid);; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        // A GUID already present keeps its earlier place, and the caller decides whether to
        // overwrite it.
        if (s.used && s.guid == guid) {
            *made = false;
            return &s.place;
        }
        if (!s.used) {
            s.guid = guid;
            s.place = place;
            s.used = true;
            ++count_;
            *made = true;
            return &s.place;
        }
    }
}

void ElementIndex::PlaceTable::Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.resize(old.empty() ? 64 : old.size() * 2);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (!s.used)
            continue;
        std::size_t i = Home(s.guid);
        // The GUIDs in the old slots are distinct, so reinsertion only needs a free slot.
        while (slots_[i].used)
            i = (i + 1) & mask;
        slots_[i] = s;
    }
}

void ElementIndex::PlaceTable::Clear() {
    slots_.clear();
    count_ = 0;
}

void ElementIndex::Reset() {
    places_.Clear();
    marks_.clear();
    labels_.clear();
}

bool ElementIndex::Holds(const Lists& lists, const Place& p, const API_Guid& guid) const {
    return p.list < lists.size() && p.pos < lists[p.list]->size() &&
           (*lists[p.list])[p.pos].guid == guid;
}

bool ElementIndex::Changed(const Lists& lists) const {
    // Anything short of pure appends at each list's end counts as a change. That means fewer lists
    // than marks, a list shorter than its indexed count, or a different first or last indexed
    // element.
    if (lists.size() < marks_.size())
        return true;
    for (std::size_t l = 0; l < marks_.size(); ++l) {
        const ElementList& list = *lists[l];
        const Mark& m = marks_[l];
        if (list.size() < m.count)
            return true;
        if (m.count > 0 && (!(list.front().guid == m.first) || !(list[m.count - 1].guid == m.last)))
            return true;
    }
    return false;
}

void ElementIndex::IndexTails(const Lists& lists) {
    marks_.resize(lists.size());
    for (std::size_t l = 0; l < lists.size(); ++l) {
        const ElementList& list = *lists[l];
        Mark& m = marks_[l];
        for (std::size_t i = m.count; i < list.size(); ++i) {
            const Place place{static_cast<uint32_t>(l), static_cast<uint32_t>(i)};
            bool made = false;
            Place* found = places_.Emplace(list[i].guid, place, &made);
            // A duplicate GUID keeps the place found first while that place still holds it; a
            // stale place is replaced.
            if (!made && !Holds(lists, *found, list[i].guid))
                *found = place;
        }
        m.count = list.size();
        // An empty list keeps its old ends, which are never compared because its count is 0.
        if (!list.empty()) {
            m.first = list.front().guid;
            m.last = list.back().guid;
        }
    }
}

void ElementIndex::Rebuild(const Lists& lists) {
    Reset();
    IndexTails(lists);
}

bool ElementIndex::Locate(const Lists& lists, const API_Guid& guid, std::size_t* list,
                          std::size_t* pos) {
    auto find = [&] {
        const Place* p = places_.Find(guid);
        if (p == nullptr || !Holds(lists, *p, guid))
            return false;
        *list = p->list;
        *pos = p->pos;
        return true;
    };
    if (find())
        return true;
    if (Changed(lists))
        Rebuild(lists);
    else
        IndexTails(lists);
    // After all tails are indexed, a GUID still absent from the table is in no list.
    if (find())
        return true;
    // A place that no longer holds its element: the elements moved.
    if (places_.Find(guid) == nullptr)
        return false;
    // A rebuild makes every place current, so a miss after it is final.
    Rebuild(lists);
    return find();
}

bool ElementIndex::LocateLabel(const Lists& lists, const std::string& label, std::size_t* list,
                               std::size_t* pos) {
    auto find = [&] {
        auto it = labels_.find(label);
        if (it == labels_.end())
            return false;
        // A copy: locating may rebuild the index and drop the label's entry.
        const API_Guid guid = it->second;
        return Locate(lists, guid, list, pos) && (*lists[*list])[*pos].label == label;
    };
    if (find())
        return true;
    // Rebuilt from every list when the label is unknown, or when its GUID now leads to an element
    // with another label.
    labels_.clear();
    for (std::size_t l = 0; l < lists.size(); ++l)
        for (const Element& e : *lists[l])
            if (!e.label.empty())
                labels_.emplace(e.label, e.guid);
    return find();
}

} // namespace hostsim
