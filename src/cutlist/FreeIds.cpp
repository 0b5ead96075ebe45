#include "cutlist/FreeIds.h"

#include "cutlist/IdText.h"

namespace Cutlist {

namespace {

// Decimal texts of up to 18 digits: Next never reaches 10^18.
constexpr std::size_t MaxDigits = 18;

// The number whose decimal text id is, or 0 when it is no such text
// (empty, a sign, a leading zero, another character, too long).
long long NumberOfDecimalText(std::string_view id) {
    if (id.empty() || id.size() > MaxDigits || id[0] < '1' || id[0] > '9')
        return 0;
    long long k = 0;
    for (char c : id) {
        if (c < '0' || c > '9')
            return 0;
        k = k * 10 + (c - '0');
    }
    return k;
}

} // namespace

void FreeIdFinder::Take(std::string_view id) {
    const long long k = NumberOfDecimalText(id);
    if (k >= next_)
        taken_.insert(k);
}

std::string FreeIdFinder::Next() {
    while (taken_.count(next_) != 0)
        ++next_;
    return DecimalText(next_);
}

} // namespace Cutlist
