/*
 * Sorts incoming records into a group list through a hash index over each group's key and ID text.
 * A record joins an existing group only when its key is equal and its ID matches exactly;
 * otherwise it starts a new group at the end of the list. Both constructors index the groups
 * already in the list and mark their IDs as taken, so IDs handed out later never repeat them.
 * Listed records add their summed columns to the group key's totals.
 */
#include "cutlist/Grouping.h"

#include "cutlist/KeyHash.h"

#include <cstring>
#include <utility>

namespace Cutlist {

namespace {

// Zeroes every row of each summed listing column of a piece record.
void ClearSummedColumns(std::array<std::vector<double>, 5>& columns) {
    for (int c : SummedListingColumns)
        std::fill(columns[c].begin(), columns[c].end(), 0.0);
}

// The complex record's columns may be absent; absent ones are skipped.
void ClearSummedColumns(ComplexIronProperties& record) {
    for (int c : SummedListingColumns)
        if (record.listingColumns[c])
            std::fill(record.listingColumns[c]->begin(), record.listingColumns[c]->end(), 0.0);
}

} // namespace

// Each existing group is indexed under its key hash mixed with its ID, the way Add looks it up,
// and its ID is marked taken.
PieceGrouping::PieceGrouping(IronGroups& groups) : groups_(groups), index_(groups.GetItemCount()) {
    for (uint32_t i = 0; i < groups_.GetItemCount(); ++i) {
        const IronArrayByProperty& group = *groups_[i];
        index_.Append(HashWithText(PieceKeyHash(group.key), group.id), i);
        freeIds_.Take(group.id);
    }
}

IronArrayByProperty& PieceGrouping::Add(std::unique_ptr<IronProperties> record, const char* text,
                                        bool silent) {
    // A null text becomes empty here, and a longer one is cut at the buffer's terminator.
    char idText[IdTextSize];
    CopyIdText(idText, text);
    const uint64_t hash = PieceKeyHash(*record);
    // Only groups whose combined hash matches are walked, in the order they were added; a match
    // still needs an equal key and an exact, case-sensitive ID.
    for (uint32_t i = index_.First(HashWithText(hash, idText)); i != HashChains::End;
         i = index_.Next(i)) {
        IronArrayByProperty& group = *groups_[i];
        if (!group.key.IsEqual(*record) || std::strcmp(group.id, idText) != 0)
            continue;
        // A listed record, or any record in a silent run, marks the group as listed and adds its
        // summed columns to the key's totals.
        if (record->isListing || silent) {
            group.key.isListing = 1;
            AddListingTotals(group.key.listingColumns, record->listingColumns);
        }
        group.members.Push(std::move(record));
        return group;
    }

    // The new key copies the record, so zeroing first makes an unlisted record's group start its
    // totals at 0.
    if (!record->isListing && !silent)
        ClearSummedColumns(record->listingColumns);
    std::string id;
    // Concrete records always get ID "0"; otherwise an empty text takes the next free ID and any
    // other text is kept.
    if (record->isConcrete)
        id = "0";
    else if (idText[0] == '\0')
        id = freeIds_.Next();
    else
        id = idText;
    auto group = std::make_unique<IronArrayByProperty>(*record, id.c_str());
    group->members.Push(std::move(record));
    IronArrayByProperty* added = groups_.Push(std::move(group));
    // The new group is indexed under its final ID at its position at the list's end.
    freeIds_.Take(added->id);
    index_.Append(HashWithText(hash, added->id), groups_.GetItemCount() - 1);
    return *added;
}

ComplexGrouping::ComplexGrouping(ComplexIronGroups& groups)
    : groups_(groups), index_(groups.GetItemCount()) {
    for (uint32_t i = 0; i < groups_.GetItemCount(); ++i) {
        const ComplexIronArrayByProperty& group = *groups_[i];
        index_.Append(HashWithText(ComplexKeyHash(*group.key), group.id), i);
        freeIds_.Take(group.id);
    }
}

// Works as the piece version, except that the record is handed to the group's constructor, and
// concrete records get no fixed ID.
ComplexIronArrayByProperty& ComplexGrouping::Add(std::unique_ptr<ComplexIronProperties> record,
                                                 const char* text, bool silent) {
    char idText[IdTextSize];
    CopyIdText(idText, text);
    const uint64_t hash = ComplexKeyHash(*record);
    for (uint32_t i = index_.First(HashWithText(hash, idText)); i != HashChains::End;
         i = index_.Next(i)) {
        ComplexIronArrayByProperty& group = *groups_[i];
        if (!group.key->IsEqual(*record) || std::strcmp(group.id, idText) != 0)
            continue;
        if (record->isListing || silent) {
            group.key->isListing = 1;
            AddListingTotals(*group.key, *record);
        }
        group.members.Push(std::move(record));
        return group;
    }

    if (!record->isListing && !silent)
        ClearSummedColumns(*record);
    const std::string id = idText[0] == '\0' ? freeIds_.Next() : std::string(idText);
    ComplexIronArrayByProperty* added =
        groups_.Push(std::make_unique<ComplexIronArrayByProperty>(std::move(record), id.c_str()));
    freeIds_.Take(added->id);
    index_.Append(HashWithText(hash, added->id), groups_.GetItemCount() - 1);
    return *added;
}

} // namespace Cutlist
