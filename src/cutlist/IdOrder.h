// The natural order of IDs: a trailing run of digits counts as a number when
// the rest of both IDs is the same, otherwise the texts' byte order decides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace Cutlist {

// Negative, zero or positive. Leading zeros do not count (A01 = A1); digit
// runs of any length are compared without overflow. Antisymmetric, but not
// transitive: A9 < A10 < A5x1 < A9.
int CompareIds(const char* a, const char* b);

// The order that adjacent-swap passes give (pass p compares the neighbours
// at positions 1 to n - p + 1 and swaps them when CompareIds is positive),
// built one ID at a time so that it can be shown and cancelled.
//
// The passes are, comparison for comparison, straight insertion in another
// order: both compare the same neighbours in the same order wherever one
// comparison can change what another sees, so they agree for any comparison
// results, ordered or not. Since CompareIds is antisymmetric, every
// neighbouring pair of those already inserted is in order, and an ID being
// inserted stops after the first one that is not greater than it. The IDs
// in place are kept in blocks, each with what it takes to tell at once
// whether an ID passes the whole block, and the blocks in spans with the
// same summary.
class IdInsertionSort {
  public:
    // The texts ids views must outlive the sort. blockSize 0 picks about
    // 1.5 cbrt(n); spanSize (blocks in a span before it splits in two) 0 picks
    // about the square root of the number of blocks.
    explicit IdInsertionSort(const std::vector<std::string_view>& ids, std::size_t blockSize = 0,
                             std::size_t spanSize = 0);

    // Inserts the next ID among those already in place; false when all are.
    bool InsertNext();
    // The positions of the inserted IDs, in their order.
    std::vector<uint32_t> Order() const;

  private:
    // An ID measured once: its text and, when it ends in digits, its prefix
    // as a number and the run without leading zeros, with its value when it
    // has at most MaxShortRun digits.
    static constexpr std::size_t MaxShortRun = 19;
    struct MeasuredId {
        std::string_view text;
        int32_t prefix = -1; // -1: does not end in a digit
        std::string_view number;
        uint64_t value = 0;
    };
    static constexpr uint32_t None = UINT32_MAX;
    // What tells whether an ID passes a set of items.
    struct Summary {
        // The textually smallest item, and the smallest of those outside its
        // prefix (when it has one).
        uint32_t smallest = None;
        uint32_t smallestOtherPrefix = None;
        // (prefix, item with the smallest number), sorted by prefix.
        std::vector<std::pair<int32_t, uint32_t>> smallestNumber;
    };
    struct Block : Summary {
        std::vector<uint32_t> items;
    };
    // Consecutive blocks, summed up over all their items.
    struct Span : Summary {
        std::size_t blocks = 0;
    };

    static int CompareNumbers(const MeasuredId& x, const MeasuredId& y);
    int Compare(uint32_t a, uint32_t b) const;
    bool TextBelow(uint32_t a, uint32_t b) const;
    // Whether CompareIds (item, id) is positive for every item summed up.
    bool PassesWholeBlock(const Summary& block, uint32_t id) const;
    void AddToSummary(Summary& block, uint32_t id) const;
    void RebuildSummary(Block& block) const;
    // The span's summary anew from those of blocks [first, first + span.blocks).
    void RebuildSpan(Span& span, std::size_t first) const;
    // Splits span s (whose first block is first) into two halves.
    void SplitSpan(std::size_t s, std::size_t first);

    std::vector<MeasuredId> ids_;
    std::vector<Block> blocks_;
    std::vector<Span> spans_;
    std::size_t blockSize_;
    std::size_t spanSize_;
    uint32_t next_ = 0;
};

} // namespace Cutlist
