#include "cutlist/ComplexIronArrayByProperty.h"

#include <utility>

namespace Cutlist {

ComplexIronArrayByProperty::ComplexIronArrayByProperty(
    std::unique_ptr<ComplexIronProperties> record, const char* idText)
    // Room for the first member: most groups hold few pieces, and the array grows as needed.
    : members(1) {
    key = members.Push(std::move(record));
    CopyIdText(id, idText);
}

} // namespace Cutlist
