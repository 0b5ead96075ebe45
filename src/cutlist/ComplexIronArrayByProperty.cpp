#include "cutlist/ComplexIronArrayByProperty.h"

#include <utility>

namespace Cutlist {

ComplexIronArrayByProperty::ComplexIronArrayByProperty(
    std::unique_ptr<ComplexIronProperties> record, const char* idText)
    : members(50) {
    key = members.Push(std::move(record));
    CopyIdText(id, idText);
}

} // namespace Cutlist
