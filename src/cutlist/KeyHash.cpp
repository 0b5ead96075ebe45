/*
 * Computes 64-bit hashes over only the fields that piece and complex key equality compare exactly,
 * so grouping can sort keys into buckets before a full comparison. A private Hash accumulator
 * mixes whole 64-bit words with a multiply and a fold, and single bytes with a byte-wise xor and
 * multiply. Doubles go in by their bit pattern. PieceKeyHash and ComplexKeyHash each start a fresh
 * accumulator, and HashWithText extends a hash that already exists with a text's bytes and an end
 * marker.
 */
#include "cutlist/KeyHash.h"

#include "GS/CharCompare.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Cutlist {

namespace {

class Hash {
  public:
    // A whole word at once: one multiply, its high half folded down so that
    // values differing only in their high bits still differ in the low ones.
    void Add(uint64_t v) {
        h_ ^= v;
        h_ *= 0x9E3779B97F4A7C15ULL;
        h_ ^= h_ >> 32;
    }
    void Add(double v) {
        if (v == 0.0)
            v = 0.0; // -0 equals 0
        uint64_t bits = 0;
        // The bits are copied instead of cast, so two doubles that are equal and not the zero pair
        // give the same word.
        std::memcpy(&bits, &v, sizeof bits);
        Add(bits);
    }
    void AddByte(unsigned char c) {
        h_ ^= c;
        h_ *= 1099511628211ULL;
    }
    // The leading values that equality compares: how many there are, and each.
    void AddLeading(const std::vector<double>& row, std::size_t count) {
        // The count goes in first so that rows differing only in length hash apart. With count 4,
        // {1,2} hashes n=2 and {1,2,0} hashes n=3.
        const std::size_t n = std::min(count, row.size());
        Add(static_cast<uint64_t>(n));
        for (std::size_t i = 0; i < n; ++i)
            Add(row[i]);
    }
    uint64_t Value() const { return h_; }

  private:
    uint64_t h_ = 1469598103934665603ULL;
};

std::size_t RowsOf(int32_t count) {
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

} // namespace

uint64_t PieceKeyHash(const IronProperties& key) {
    Hash h;
    // Adding each row list's size before its rows keeps keys whose values split differently into
    // rows apart.
    h.Add(static_cast<uint64_t>(key.typeRows.size()));
    for (const std::vector<double>& row : key.typeRows)
        h.AddLeading(row, 4);
    h.Add(static_cast<uint64_t>(key.dataRows.size()));
    for (std::size_t k = 0; k < key.dataRows.size(); ++k) {
        const std::vector<double>& row = key.dataRows[k];
        // A data row is hashed only as far as its own type row counts it. A type count of 2.5 over
        // a five-value row hashes indices 0, 1 and 2. A data row with no type row hashes only a
        // zero count.
        const double count = k < key.typeRows.size() && key.typeRows[k].size() > TypeCountIndex
                                 ? key.typeRows[k][TypeCountIndex]
                                 : 0.0;
        h.AddLeading(row, IndicesBelow(count, row.size()));
    }
    // Case is folded here because equality ignores case in quality, and equal keys must share a
    // hash.
    for (const char* c = key.quality; *c != '\0'; ++c)
        h.AddByte(GS::FoldCase8Bit(static_cast<unsigned char>(*c)));
    return h.Value();
}

uint64_t ComplexKeyHash(const ComplexIronProperties& key) {
    const std::size_t rows = RowsOf(key.rowCount);
    Hash h;
    h.Add(static_cast<uint64_t>(key.rowCount));
    // A bitmask of which optional arrays exist, so keys with the same row count but different
    // arrays present hash apart.
    uint64_t present = 0;
    present |= key.typeValues ? 1u : 0u;
    present |= key.dataValues ? 2u : 0u;
    present |= key.extraValues ? 4u : 0u;
    present |= key.positions ? 8u : 0u;
    present |= key.mirrorFlags ? 16u : 0u;
    present |= key.rotations ? 32u : 0u;
    present |= key.rowQualities ? 64u : 0u;
    h.Add(present);
    if (key.mirrorFlags) {
        const std::size_t n = std::min(rows, key.mirrorFlags->size());
        h.Add(static_cast<uint64_t>(n));
        for (std::size_t i = 0; i < n; ++i)
            h.AddByte((*key.mirrorFlags)[i]);
    }
    if (key.rowQualities) {
        const std::size_t n = std::min(rows, key.rowQualities->size());
        h.Add(static_cast<uint64_t>(n));
        for (std::size_t i = 0; i < n; ++i) {
            for (char c : (*key.rowQualities)[i])
                h.AddByte(static_cast<unsigned char>(c));
            // Adding the length after the bytes keeps {"ab","c"} apart from {"a","bc"}.
            h.Add(static_cast<uint64_t>((*key.rowQualities)[i].size()));
        }
    }
    return h.Value();
}

uint64_t HashWithText(uint64_t hash, const char* text) {
    for (const char* c = text; *c != '\0'; ++c) {
        hash ^= static_cast<unsigned char>(*c);
        hash *= 1099511628211ULL;
    }
    // Even an empty text changes the hash through this step.
    hash ^= 0xFF; // ends the text
    hash *= 1099511628211ULL;
    return hash;
}

} // namespace Cutlist
