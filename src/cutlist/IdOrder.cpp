#include "cutlist/IdOrder.h"

#include "GS/CharCompare.h"

#include <algorithm>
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

// Two digit runs as numbers.
int CompareDigitRuns(std::string_view a, std::string_view b) {
    const auto significant = [](std::string_view run) {
        const std::size_t first = run.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view() : run.substr(first);
    };
    a = significant(a);
    b = significant(b);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return Sign(a.compare(b));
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

// Only IDs of one prefix that end in digits compare as numbers; all other
// pairs compare as text, which is a total order. The order is consistent
// exactly when every other ID lying textually between two such IDs splits
// them by number: all those below it have smaller numbers than all those
// above it.
bool IdOrderIsConsistent(const std::vector<std::string_view>& ids) {
    // string_view's order is CHCompareASCII's with letter case.
    std::vector<std::string_view> sorted(ids);
    std::sort(sorted.begin(), sorted.end());

    // Positions in text order of the IDs of each numbered prefix.
    std::unordered_map<std::string_view, std::vector<std::size_t>> classes;
    for (std::size_t p = 0; p < sorted.size(); ++p)
        if (EndsInDigit(sorted[p]))
            classes[sorted[p].substr(0, DigitRunStart(sorted[p]))].push_back(p);

    const auto run = [&](std::size_t p) { return sorted[p].substr(DigitRunStart(sorted[p])); };
    std::vector<std::string_view> largestBelow;
    for (const auto& entry : classes) {
        const std::vector<std::size_t>& members = entry.second;
        const std::size_t k = members.size();
        largestBelow.assign(k, std::string_view());
        for (std::size_t j = 0; j < k; ++j) {
            const std::string_view r = run(members[j]);
            largestBelow[j] =
                j == 0 || CompareDigitRuns(r, largestBelow[j - 1]) > 0 ? r : largestBelow[j - 1];
        }
        std::string_view smallestAbove;
        for (std::size_t j = k - 1; j > 0; --j) {
            const std::string_view r = run(members[j]);
            if (j == k - 1 || CompareDigitRuns(r, smallestAbove) < 0)
                smallestAbove = r;
            const bool othersBetween = members[j] > members[j - 1] + 1;
            if (othersBetween && CompareDigitRuns(largestBelow[j - 1], smallestAbove) >= 0)
                return false;
        }
    }
    return true;
}

} // namespace Cutlist
