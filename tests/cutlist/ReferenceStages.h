// The stages written out the straightforward way, loop for loop, as the
// fast forms must answer: adjacent-swap passes, a rescan of every ID per
// candidate, every group compared with every group.
#pragma once

#include "CutlistFixtures.h"

#include <string>
#include <vector>

namespace reference {

// Trailing digit runs of at most nine digits read as int.
int CompareIds(const std::string& a, const std::string& b);

// Whether CompareIds is a strict weak order on ids, pair by pair.
bool IsStrictWeakOrder(const std::vector<std::string>& ids);

std::string NextFreeId(const std::vector<std::string>& ids);
void MergeIds(std::vector<std::string>& ids);
// n passes of adjacent swaps with Cutlist::CompareIds; returns the positions
// in their new order.
std::vector<std::size_t> SortById(std::vector<std::string> ids);

// Joins the first matching group only; never merges a group twice.
void Group(Cutlist::IronGroups& groups, std::unique_ptr<Cutlist::IronProperties> record,
           const char* idText, bool silent);
void Compress(Cutlist::IronGroups& groups);

} // namespace reference
