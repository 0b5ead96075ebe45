#include "RebarionStrings.h"
#include "cutlist/CompressStage.h"
#include "cutlist/KeyHash.h"
#include "cutlist/PlacementManager.h"

namespace Cutlist {

void MergeGroupInto(IronArrayByProperty& earlier, IronArrayByProperty& later) {
    // A listed piece lists the group it joins, as in reading.
    if (later.key.isListing)
        earlier.key.isListing = 1;
    earlier.members.TakeAll(later.members);
    AddListingTotals(earlier.key.listingColumns, later.key.listingColumns);
}

void MergeGroupInto(ComplexIronArrayByProperty& earlier, ComplexIronArrayByProperty& later) {
    // later's key is its first member and moves with it.
    if (later.key->isListing)
        earlier.key->isListing = 1;
    AddListingTotals(*earlier.key, *later.key);
    earlier.members.TakeAll(later.members);
    later.key = nullptr;
}

bool PlacementManager::Compress(IronGroups& groups) {
    return CompressGroups(
        groups, Progress(), Ui::kCompressingIndividual,
        [](const IronArrayByProperty& g) { return PieceKeyHash(g.key); },
        [](const IronArrayByProperty& b, const IronArrayByProperty& i) {
            return b.key.IsEqual(i.key);
        },
        [](IronArrayByProperty& b, IronArrayByProperty& i) { MergeGroupInto(b, i); });
}

// Complex groups whose keys are equal are merged like piece groups.
bool PlacementManager::CompressComplex(ComplexIronGroups& groups) {
    return CompressGroups(
        groups, Progress(), Ui::kCompressingComplex,
        [](const ComplexIronArrayByProperty& g) { return ComplexKeyHash(*g.key); },
        [](const ComplexIronArrayByProperty& b, const ComplexIronArrayByProperty& i) {
            return b.key->IsEqual(*i.key);
        },
        [](ComplexIronArrayByProperty& b, ComplexIronArrayByProperty& i) { MergeGroupInto(b, i); });
}

} // namespace Cutlist
