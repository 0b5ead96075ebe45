// Sorting freshly read records into the groups of a run: a record joins the
// first group whose key equals it and whose ID is its ID text, or starts a
// group of its own.
#pragma once

#include "cutlist/ComplexIronArrayByProperty.h"
#include "cutlist/FreeIds.h"
#include "cutlist/HashChains.h"
#include "cutlist/IronArrayByProperty.h"

#include <cstdint>
#include <memory>

namespace Cutlist {

// Groups added to the list by anyone else afterwards are not seen.
class PieceGrouping {
  public:
    explicit PieceGrouping(IronGroups& groups);

    // In a silent run every record adds its listing columns 1, 4 and 5 to its
    // group; otherwise only listed ones do, and an unlisted record that
    // starts a group starts it at 0. Answers the group the record went into.
    IronArrayByProperty& Add(std::unique_ptr<IronProperties> record, const char* idText,
                             bool silent);

  private:
    IronGroups& groups_;
    // Group positions by the hash of key and ID.
    HashChains index_;
    FreeIdFinder freeIds_;
};

class ComplexGrouping {
  public:
    explicit ComplexGrouping(ComplexIronGroups& groups);

    ComplexIronArrayByProperty& Add(std::unique_ptr<ComplexIronProperties> record,
                                    const char* idText, bool silent);

  private:
    ComplexIronGroups& groups_;
    // Group positions by the hash of key and ID.
    HashChains index_;
    FreeIdFinder freeIds_;
};

} // namespace Cutlist
