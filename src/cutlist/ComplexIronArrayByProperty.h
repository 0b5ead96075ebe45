// A group of equal complex elements that share one ID.
#pragma once

#include "cutlist/ComplexIronProperties.h"
#include "cutlist/IdText.h"
#include "cutlist/OwnedPointers.h"

#include <memory>

namespace Cutlist {

class ComplexIronArrayByProperty {
  public:
    // record becomes key and first member.
    ComplexIronArrayByProperty(std::unique_ptr<ComplexIronProperties> record, const char* idText);
    ComplexIronArrayByProperty(const ComplexIronArrayByProperty&) = delete;
    ComplexIronArrayByProperty& operator=(const ComplexIronArrayByProperty&) = delete;
    virtual ~ComplexIronArrayByProperty() = default;

    // The first member itself; listing columns 1, 4 and 5 hold the totals.
    ComplexIronProperties* key = nullptr;
    // Owned; the first is key.
    OwnedPointers<ComplexIronProperties> members;
    char id[IdTextSize] = {};
};

using ComplexIronGroups = OwnedPointers<ComplexIronArrayByProperty>;

} // namespace Cutlist
