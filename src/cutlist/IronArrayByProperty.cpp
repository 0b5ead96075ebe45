#include "cutlist/IronArrayByProperty.h"

namespace Cutlist {

IronArrayByProperty::IronArrayByProperty(const IronProperties& record, const char* idText)
    // Room for the first member: most groups hold few pieces, and the array grows as needed.
    : key(record), members(1) {
    CopyIdText(id, idText);
}

} // namespace Cutlist
