/*
 * Deduplicates records across many ParamLists. Share hashes each record a list holds alone, tries
 * the pool records filed under that hash, and on an Identical match points the list's slot at the
 * pool's record. An unmatched record is appended to records_, shared with the list, and indexed by
 * its hash for later lists. Hash mixes raw bits, so it only picks candidates; ShareIfEqual
 * decides.
 */
#include "ParamPool.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace hostsim {

namespace {

std::size_t Mix(std::size_t h, std::size_t v) {
    // The hash_combine form with the golden-ratio constant.
    return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

// Raw bits make -0 and 0 hash apart, in line with Identical.
std::size_t Bits(double d) {
    uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof d);
    return static_cast<std::size_t>(bits);
}

// Equal records (bit for bit) hash alike.
std::size_t Hash(const Param& p) {
    std::size_t h = std::hash<std::string>()(p.name);
    h = Mix(h, static_cast<std::size_t>(p.type));
    h = Mix(h, static_cast<std::size_t>(p.kind));
    h = Mix(h, Bits(p.number));
    h = Mix(h, std::hash<std::u16string>()(p.text));
    h = Mix(h, static_cast<std::size_t>(static_cast<uint32_t>(p.rows)));
    h = Mix(h, static_cast<std::size_t>(static_cast<uint32_t>(p.cols)));
    for (double d : p.numbers)
        h = Mix(h, Bits(d));
    for (const auto& t : p.texts)
        h = Mix(h, std::hash<std::u16string>()(t));
    return h;
}

} // namespace

void ParamPool::Share(ParamList& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list.Owns(i))
            continue;
        // The const view reads the record without the copying path of the non-const operator[].
        const ParamList& read = list;
        const std::size_t h = Hash(read[i]);
        bool shared = false;
        const auto [first, last] = byHash_.equal_range(h);
        for (auto it = first; it != last && !shared; ++it)
            shared = list.ShareIfEqual(i, records_, it->second);
        if (!shared) {
            // records_.size() is taken before the append, so it is the new record's place.
            byHash_.emplace(h, records_.size());
            records_.AppendShared(list, i);
        }
    }
}

} // namespace hostsim
