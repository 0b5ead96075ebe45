#include "cutlist/FreeIds.h"

#include "cutlist/IdText.h"

namespace Cutlist {

std::string FreeIdFinder::Next() {
    std::string candidate = DecimalText(next_);
    while (taken_.count(candidate) != 0)
        candidate = DecimalText(++next_);
    return candidate;
}

} // namespace Cutlist
