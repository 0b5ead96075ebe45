/*
 * Straightforward loop-for-loop versions of the ID ordering, ID numbering, grouping and
 * compression stages, which tests use as the answers the Cutlist forms must match. IDs order by
 * their text before a trailing number and then by that number, and new IDs are the smallest unused
 * positive numbers. Grouping compares each record with every group, and compression compares every
 * group with every later one. Each function works on its own arguments, with no shared state.
 */
#include "ReferenceStages.h"

#include "cutlist/IdOrder.h"
#include "cutlist/PlacementManager.h"

#include <cstdlib>
#include <cstring>

namespace reference {

using cutlisttest::IdsOf;

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Maps any int to -1, 0 or 1, so results from strcmp and from subtraction compare equal when they
// agree in direction.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

} // namespace

int CompareIds(const std::string& a, const std::string& b) {
    // An empty ID, or one not ending in a digit, falls back to byte comparison: "A" against "B"
    // gives -1.
    if (a.empty() || b.empty() || !IsDigit(a.back()) || !IsDigit(b.back()))
        return Sign(std::strcmp(a.c_str(), b.c_str()));
    // ra and rb end at the start of each trailing digit run: for "C12", ra is 1 and the number
    // read is 12.
    std::size_t ra = a.size();
    while (ra > 0 && IsDigit(a[ra - 1]))
        --ra;
    std::size_t rb = b.size();
    while (rb > 0 && IsDigit(b[rb - 1]))
        --rb;
    // Numbers are compared only when the texts before them match: "C9" sorts before "C10" since 9
    // - 10 < 0, while "C9" against "D1" goes to strcmp.
    if (a.substr(0, ra) == b.substr(0, rb))
        return Sign(std::atoi(a.c_str() + ra) - std::atoi(b.c_str() + rb));
    return Sign(std::strcmp(a.c_str(), b.c_str()));
}

bool IsStrictWeakOrder(const std::vector<std::string>& ids) {
    const std::size_t n = ids.size();
    // Stores every pair's sign first, so the triple loop costs n*n comparator calls rather than
    // n^3.
    std::vector<std::vector<int>> c(n, std::vector<int>(n));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            c[i][j] = Sign(Cutlist::CompareIds(ids[i].c_str(), ids[j].c_str()));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            for (std::size_t k = 0; k < n; ++k) {
                // Over all triples it checks that less-than is transitive, that equivalence is
                // transitive, and that equivalent items compare alike against every third item.
                if (c[i][j] < 0 && c[j][k] < 0 && c[i][k] >= 0)
                    return false;
                if (c[i][j] == 0 && c[j][k] == 0 && c[i][k] != 0)
                    return false;
                if (c[i][j] == 0 && c[i][k] != c[j][k])
                    return false;
            }
    return true;
}

std::string NextFreeId(const std::vector<std::string>& ids) {
    // Tries "1", "2", ... in turn and returns the first absent from ids; {"1","3"} gives "2".
    for (int k = 1;; ++k) {
        const std::string candidate = std::to_string(k);
        bool taken = false;
        for (const std::string& id : ids)
            taken = taken || id == candidate;
        if (!taken)
            return candidate;
    }
}

// Each later copy of an earlier ID gets the next free number, and because ids changes in place the
// next call sees it: {"A","A","A"} becomes {"A","1","2"}.
void MergeIds(std::vector<std::string>& ids) {
    const std::size_t n = ids.size();
    for (std::size_t a = 0; a + 1 < n; ++a)
        for (std::size_t i = a + 1; i < n; ++i)
            if (ids[i] == ids[a])
                ids[i] = NextFreeId(ids);
}

std::vector<std::size_t> SortById(std::vector<std::string> ids) {
    const std::size_t n = ids.size();
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = i;
    // Performs n passes of adjacent swaps, with order moving alongside ids, so order[j] is the
    // input position that ends at j; equal IDs never swap, so ties keep input order.
    for (std::size_t p = 1; p <= n; ++p)
        for (std::size_t i = 1; i + p <= n; ++i)
            if (Cutlist::CompareIds(ids[i - 1].c_str(), ids[i].c_str()) > 0) {
                std::swap(ids[i - 1], ids[i]);
                std::swap(order[i - 1], order[i]);
            }
    return order;
}

void Group(Cutlist::IronGroups& groups, std::unique_ptr<Cutlist::IronProperties> record,
           const char* idText, bool silent) {
    for (uint32_t i = 0; i < groups.GetItemCount(); ++i) {
        Cutlist::IronArrayByProperty& group = *groups[i];
        // A record joins only the first group with an equal key and the same ID text.
        if (group.key.IsEqual(*record) && std::strcmp(group.id, idText) == 0) {
            // Listing records, or every record when silent, add their listing columns into the
            // group's key and mark it a listing.
            if (record->isListing || silent) {
                group.key.isListing = 1;
                Cutlist::AddListingTotals(group.key.listingColumns, record->listingColumns);
            }
            group.members.Push(std::move(record));
            return;
        }
    }
    // A new group from a non-listing record, unless silent, has the summed columns zeroed, so its
    // key starts with no totals from that record.
    if (!record->isListing && !silent)
        for (int c : Cutlist::SummedListingColumns)
            for (double& v : record->listingColumns[c])
                v = 0;
    std::string id = idText;
    // Concrete records always get the ID "0"; an empty ID gets the lowest free number among the
    // existing groups' IDs.
    if (record->isConcrete)
        id = "0";
    else if (id.empty())
        id = NextFreeId(IdsOf(groups));
    // The key is copied from the record before the record is moved in as the first member.
    auto group = std::make_unique<Cutlist::IronArrayByProperty>(*record, id.c_str());
    group->members.Push(std::move(record));
    groups.Push(std::move(group));
}

void Compress(Cutlist::IronGroups& groups) {
    const uint32_t n = groups.GetItemCount();
    // Holds indices of groups already merged into an earlier one; these are skipped both as
    // targets and as sources.
    GS::VAArray<int32_t> dropped(50);
    const auto isDropped = [&](uint32_t i) {
        for (int32_t d : dropped)
            if (d == static_cast<int32_t>(i))
                return true;
        return false;
    };
    // Each surviving group absorbs every later group with an equal key, so all equal keys end in
    // the earliest of them.
    for (uint32_t b = 0; b + 1 < n; ++b) {
        if (isDropped(b))
            continue;
        for (uint32_t i = b + 1; i < n; ++i) {
            if (isDropped(i) || !groups[b]->key.IsEqual(groups[i]->key))
                continue;
            Cutlist::MergeGroupInto(*groups[b], *groups[i]);
            dropped.Push(static_cast<int32_t>(i));
        }
    }
    // Removing from the highest index down keeps the lower indices still waiting for removal
    // valid.
    Cutlist::SortIndicesDescending(dropped);
    for (int32_t i : dropped)
        groups.Remove(static_cast<uint32_t>(i));
}

} // namespace reference
