/*
 * Matches the copies found in a detail drawing to the rewrite's pieces by the piece GUID each
 * copy's record names. The result says which copies to update, which to delete and which pieces
 * need a new copy.
 */
#include "complex/DetailCopyPlan.h"

namespace Complex {

DetailCopyPlan PlanDetailCopies(const std::vector<API_Guid>& pieces,
                                const std::vector<std::optional<API_Guid>>& copyLinks) {
    DetailCopyPlan plan;
    // Marks the pieces already taken. With pieces A, B and links A, A, none, the plan is update
    // (0,0), delete 1 and create 1, and copy 2 stays untouched.
    std::vector<bool> hasCopy(pieces.size(), false);
    for (std::size_t c = 0; c < copyLinks.size(); ++c) {
        if (!copyLinks[c])
            continue;
        bool matched = false;
        for (std::size_t p = 0; p < pieces.size() && !matched; ++p) {
            if (hasCopy[p] || pieces[p] != *copyLinks[c])
                continue;
            hasCopy[p] = true;
            plan.updates.push_back({c, p});
            matched = true;
        }
        if (!matched)
            plan.deletes.push_back(c);
    }
    for (std::size_t p = 0; p < pieces.size(); ++p)
        if (!hasCopy[p])
            plan.creates.push_back(p);
    return plan;
}

} // namespace Complex
