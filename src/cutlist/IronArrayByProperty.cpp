#include "cutlist/IronArrayByProperty.h"

namespace Cutlist {

IronArrayByProperty::IronArrayByProperty(const IronProperties& record, const char* idText)
    : key(record), members(50) {
    CopyIdText(id, idText);
}

} // namespace Cutlist
