// Working arrays of plane clipping, kept from one clip to the next.
#pragma once

#include "PolyMesh.h"

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <utility>
#include <vector>

namespace sgkernel {

// The point made on each crossed edge, by the edge's key: open addressing
// on one array, so that a clip allocates no node per crossing. Clear empties
// only the slots taken, so a table grown by a large clip stays cheap for the
// small ones after it.
class CrossingTable {
  public:
    // The index stored for key, or -1.
    int Find(std::uint64_t key) const {
        if (slots_.empty())
            return -1;
        for (std::size_t i = Slot(key);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i].id < 0)
                return -1;
            if (slots_[i].key == key)
                return slots_[i].id;
        }
    }
    // Stores a key that Find has just not found.
    void Add(std::uint64_t key, int id) {
        if (2 * (taken_.size() + 1) > slots_.size())
            Grow();
        Place(key, id);
    }
    void Clear() {
        for (std::size_t i : taken_)
            slots_[i] = Entry{0, -1};
        taken_.clear();
    }

  private:
    struct Entry {
        std::uint64_t key;
        int id;
    };
    std::size_t Slot(std::uint64_t key) const {
        key ^= key >> 31;
        key *= 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(key >> 20) & (slots_.size() - 1);
    }
    void Place(std::uint64_t key, int id) {
        std::size_t i = Slot(key);
        while (slots_[i].id >= 0)
            i = (i + 1) & (slots_.size() - 1);
        slots_[i] = {key, id};
        taken_.push_back(i);
    }
    void Grow() {
        std::vector<Entry> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 64 : 2 * old.size(), Entry{0, -1});
        taken_.clear();
        for (const Entry& e : old)
            if (e.id >= 0)
                Place(e.key, e.id);
    }
    std::vector<Entry> slots_;
    std::vector<std::size_t> taken_;
};

// A point where a cut fragment meets the cut line of its face.
struct CutCrossing {
    double s;
    int fragment;
    bool exit;
};

// What one clip works in; its contents mean nothing between clips. One
// scratch serves a run of clips so that each allocates only what it keeps.
struct ClipScratch {
    std::vector<unsigned char> side;
    std::vector<unsigned char> faceSides;
    CrossingTable crossings;
    std::vector<MeshFace> faces;
    std::vector<std::pair<std::size_t, std::size_t>> moved;
    std::vector<CutCrossing> line;
    std::vector<std::vector<int>> fragments;
    // The loops of the face being cut, and then of the cut's caps, before
    // they are grouped.
    std::vector<MeshLoop> cutLoops;
    std::vector<int> capStarts;
    std::vector<int> next;
    std::vector<char> done;
    // Emptied loops (with room of their own) of faces a clip left behind,
    // for the loops it joins next.
    std::vector<MeshLoop> spareLoops;
    // The nodes of a clip's cap edge map: taken from capBuffer (then from
    // the heap) and all given back at once when the next clip starts.
    alignas(std::max_align_t) std::byte capBuffer[8192];
    std::pmr::monotonic_buffer_resource capNodes{capBuffer, sizeof capBuffer};
};

} // namespace sgkernel
