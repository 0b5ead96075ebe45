#include "hostsim/ElementIndex.h"

#include "hostsim/Model.h"

#include <cstring>

namespace hostsim {

std::size_t GuidHash::operator()(const API_Guid& g) const {
    unsigned char bytes[16];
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

void ElementIndex::Reset() {
    places_.clear();
    marks_.clear();
    labels_.clear();
}

bool ElementIndex::Holds(const Lists& lists, const Place& p, const API_Guid& guid) const {
    return p.list < lists.size() && p.pos < lists[p.list]->size() &&
           (*lists[p.list])[p.pos].guid == guid;
}

bool ElementIndex::Changed(const Lists& lists) const {
    if (lists.size() < marks_.size())
        return true;
    for (std::size_t l = 0; l < marks_.size(); ++l) {
        const std::vector<Element>& list = *lists[l];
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
        const std::vector<Element>& list = *lists[l];
        Mark& m = marks_[l];
        for (std::size_t i = m.count; i < list.size(); ++i) {
            const Place place{static_cast<uint32_t>(l), static_cast<uint32_t>(i)};
            auto found = places_.emplace(list[i].guid, place);
            if (!found.second && !Holds(lists, found.first->second, list[i].guid))
                found.first->second = place;
        }
        m.count = list.size();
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
        auto it = places_.find(guid);
        if (it == places_.end() || !Holds(lists, it->second, guid))
            return false;
        *list = it->second.list;
        *pos = it->second.pos;
        return true;
    };
    if (find())
        return true;
    if (Changed(lists))
        Rebuild(lists);
    else
        IndexTails(lists);
    if (find())
        return true;
    // A place that no longer holds its element: the elements moved.
    auto it = places_.find(guid);
    if (it == places_.end())
        return false;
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
    labels_.clear();
    for (const auto* l : lists)
        for (const Element& e : *l)
            if (!e.label.empty())
                labels_.emplace(e.label, e.guid);
    return find();
}

} // namespace hostsim
