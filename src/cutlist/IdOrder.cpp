#include "cutlist/IdOrder.h"

#include "GS/CharCompare.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace Cutlist {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

// Where the trailing run of digits starts; size when there is none.
std::size_t DigitRunStart(std::string_view id) {
    std::size_t start = id.size();
    while (start > 0 && IsDigit(id[start - 1]))
        --start;
    return start;
}

bool EndsInDigit(std::string_view id) {
    return !id.empty() && IsDigit(id.back());
}

// A digit run without its leading zeros.
std::string_view Significant(std::string_view run) {
    const std::size_t first = run.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : run.substr(first);
}

// Two digit runs without leading zeros as numbers.
int CompareSignificantRuns(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return Sign(a.compare(b));
}

int CompareDigitRuns(std::string_view a, std::string_view b) {
    return CompareSignificantRuns(Significant(a), Significant(b));
}

} // namespace

// Both the prefix equality and the text order take letter case into account,
// as IDs are compared everywhere else.
int CompareIds(const char* a, const char* b) {
    const std::string_view va(a != nullptr ? a : "");
    const std::string_view vb(b != nullptr ? b : "");
    if (EndsInDigit(va) && EndsInDigit(vb)) {
        const std::size_t ra = DigitRunStart(va);
        const std::size_t rb = DigitRunStart(vb);
        if (va.substr(0, ra) == vb.substr(0, rb))
            return CompareDigitRuns(va.substr(ra), vb.substr(rb));
    }
    return Sign(CHCompareASCII(va.data(), vb.data(), GS::CaseSensitive));
}

IdInsertionSort::IdInsertionSort(const std::vector<std::string_view>& ids, std::size_t blockSize,
                                 std::size_t spanSize)
    : blockSize_(blockSize), spanSize_(spanSize) {
    // With spans over the blocks, smaller blocks pay: an ID looks at the
    // spans, the blocks of one span and the items of one block.
    if (blockSize_ == 0)
        blockSize_ = std::max<std::size_t>(
            16, static_cast<std::size_t>(1.5 * std::cbrt(static_cast<double>(ids.size()))));
    if (spanSize_ == 0)
        spanSize_ = std::max<std::size_t>(
            4, static_cast<std::size_t>(std::sqrt(ids.size() / blockSize_ + 1)));
    std::unordered_map<std::string_view, int32_t> prefixes;
    ids_.reserve(ids.size());
    for (const std::string_view id : ids) {
        MeasuredId measured;
        measured.text = id;
        if (EndsInDigit(id)) {
            const std::size_t run = DigitRunStart(id);
            measured.prefix =
                prefixes.emplace(id.substr(0, run), static_cast<int32_t>(prefixes.size()))
                    .first->second;
            measured.number = Significant(id.substr(run));
            if (measured.number.size() <= MaxShortRun)
                for (const char digit : measured.number)
                    measured.value = measured.value * 10 + static_cast<uint64_t>(digit - '0');
        }
        ids_.push_back(measured);
    }
}

int IdInsertionSort::CompareNumbers(const MeasuredId& x, const MeasuredId& y) {
    if (x.number.size() <= MaxShortRun && y.number.size() <= MaxShortRun)
        return (x.value > y.value) - (x.value < y.value);
    return CompareSignificantRuns(x.number, y.number);
}

int IdInsertionSort::Compare(uint32_t a, uint32_t b) const {
    const MeasuredId& x = ids_[a];
    const MeasuredId& y = ids_[b];
    if (x.prefix >= 0 && x.prefix == y.prefix)
        return CompareNumbers(x, y);
    return Sign(x.text.compare(y.text));
}

bool IdInsertionSort::TextBelow(uint32_t a, uint32_t b) const {
    return ids_[a].text < ids_[b].text;
}

// Items of the ID's prefix compare by number, all others by text: every item
// is greater when the smallest number of the prefix is, and the smallest text
// outside the prefix.
bool IdInsertionSort::PassesWholeBlock(const Summary& block, uint32_t id) const {
    if (block.smallest == None)
        return true;
    const int32_t prefix = ids_[id].prefix;
    if (prefix >= 0) {
        const auto found = std::lower_bound(
            block.smallestNumber.begin(), block.smallestNumber.end(), prefix,
            [](const std::pair<int32_t, uint32_t>& entry, int32_t p) { return entry.first < p; });
        if (found != block.smallestNumber.end() && found->first == prefix &&
            CompareNumbers(ids_[found->second], ids_[id]) <= 0)
            return false;
    }
    const uint32_t smallestByText = prefix >= 0 && ids_[block.smallest].prefix == prefix
                                        ? block.smallestOtherPrefix
                                        : block.smallest;
    return smallestByText == None || TextBelow(id, smallestByText);
}

void IdInsertionSort::AddToSummary(Summary& block, uint32_t id) const {
    const int32_t prefix = ids_[id].prefix;
    if (prefix >= 0) {
        const auto found = std::lower_bound(
            block.smallestNumber.begin(), block.smallestNumber.end(), prefix,
            [](const std::pair<int32_t, uint32_t>& entry, int32_t p) { return entry.first < p; });
        if (found == block.smallestNumber.end() || found->first != prefix)
            block.smallestNumber.insert(found, {prefix, id});
        else if (CompareNumbers(ids_[id], ids_[found->second]) < 0)
            found->second = id;
    }
    if (block.smallest == None) {
        block.smallest = id;
        block.smallestOtherPrefix = None;
        return;
    }
    const bool samePrefix = prefix >= 0 && prefix == ids_[block.smallest].prefix;
    if (TextBelow(id, block.smallest)) {
        if (!samePrefix)
            block.smallestOtherPrefix = block.smallest;
        block.smallest = id;
    } else if (!samePrefix &&
               (block.smallestOtherPrefix == None || TextBelow(id, block.smallestOtherPrefix))) {
        block.smallestOtherPrefix = id;
    }
}

void IdInsertionSort::RebuildSummary(Block& block) const {
    block.smallest = None;
    block.smallestOtherPrefix = None;
    block.smallestNumber.clear();
    for (const uint32_t item : block.items)
        AddToSummary(block, item);
}

// A block's summary names the items that decide it: the smallest number of
// each prefix, the smallest text and the smallest outside its prefix. Those
// of all the span's blocks decide the span as all their items would.
void IdInsertionSort::RebuildSpan(Span& span, std::size_t first) const {
    static_cast<Summary&>(span) = Summary();
    for (std::size_t b = first; b < first + span.blocks; ++b) {
        const Block& block = blocks_[b];
        for (const auto& entry : block.smallestNumber)
            AddToSummary(span, entry.second);
        for (const uint32_t item : {block.smallest, block.smallestOtherPrefix})
            if (item != None)
                AddToSummary(span, item);
    }
}

void IdInsertionSort::SplitSpan(std::size_t s, std::size_t first) {
    Span upper;
    upper.blocks = spans_[s].blocks - spans_[s].blocks / 2;
    spans_[s].blocks /= 2;
    RebuildSpan(spans_[s], first);
    RebuildSpan(upper, first + spans_[s].blocks);
    spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(s + 1), std::move(upper));
}

bool IdInsertionSort::InsertNext() {
    if (next_ >= ids_.size())
        return false;
    const uint32_t id = next_++;
    if (blocks_.empty()) {
        blocks_.emplace_back();
        spans_.emplace_back();
        spans_.back().blocks = 1;
    }

    // The ID goes right after the last item that is not greater than it,
    // or first. Spans and blocks it passes wholly need no look inside.
    std::size_t s = spans_.size();
    std::size_t spanEnd = blocks_.size();
    std::size_t b = 0;
    std::size_t at = 0;
    // One not below the last in place goes last, where the walk would stop
    // at once.
    const std::vector<uint32_t>& last = blocks_.back().items;
    if (!last.empty() && Compare(last.back(), id) <= 0) {
        b = blocks_.size();
        at = last.size();
    }
    for (; at == 0 && s > 0; --s) {
        const std::size_t spanBegin = spanEnd - spans_[s - 1].blocks;
        if (!PassesWholeBlock(spans_[s - 1], id)) {
            for (b = spanEnd; b > spanBegin; --b) {
                if (PassesWholeBlock(blocks_[b - 1], id))
                    continue;
                const std::vector<uint32_t>& items = blocks_[b - 1].items;
                at = items.size();
                while (at > 0 && Compare(items[at - 1], id) > 0)
                    --at;
                if (at > 0)
                    break;
            }
            if (at > 0)
                break;
        }
        spanEnd = spanBegin;
    }
    // Nothing is not greater: first in the first block.
    if (s == 0) {
        s = 1;
        b = 1;
        spanEnd = spans_[0].blocks;
    }
    const std::size_t spanBegin = spanEnd - spans_[s - 1].blocks;
    Block& block = blocks_[b - 1];
    block.items.insert(block.items.begin() + static_cast<std::ptrdiff_t>(at), id);
    AddToSummary(block, id);
    AddToSummary(spans_[s - 1], id);

    if (block.items.size() >= 2 * blockSize_) {
        Block upper;
        upper.items.assign(block.items.begin() + static_cast<std::ptrdiff_t>(blockSize_),
                           block.items.end());
        block.items.resize(blockSize_);
        RebuildSummary(block);
        RebuildSummary(upper);
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b), std::move(upper));
        // The span holds the same items in one block more.
        if (++spans_[s - 1].blocks >= 2 * spanSize_)
            SplitSpan(s - 1, spanBegin);
    }
    return true;
}

std::vector<uint32_t> IdInsertionSort::Order() const {
    std::vector<uint32_t> order;
    order.reserve(next_);
    for (const Block& block : blocks_)
        order.insert(order.end(), block.items.begin(), block.items.end());
    return order;
}

} // namespace Cutlist
