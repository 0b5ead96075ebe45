// A group of equal pieces that share one ID.
#pragma once

#include "cutlist/IdText.h"
#include "cutlist/IronProperties.h"
#include "cutlist/OwnedPointers.h"

namespace Cutlist {

class IronArrayByProperty {
  public:
    // key becomes a copy of record; members start empty.
    IronArrayByProperty(const IronProperties& record, const char* idText);
    IronArrayByProperty(const IronArrayByProperty&) = delete;
    IronArrayByProperty& operator=(const IronArrayByProperty&) = delete;
    virtual ~IronArrayByProperty() = default;

    // Listing columns 1, 4 and 5 of key hold the group's totals.
    IronProperties key;
    // In reading order; the first is the record key was copied from. Owned.
    OwnedPointers<IronProperties> members;
    char id[IdTextSize] = {};
};

using IronGroups = OwnedPointers<IronArrayByProperty>;

} // namespace Cutlist
