// Which copies in a detail drawing a rewrite changes, deletes or adds.
#pragma once

#include "acapi/HostTypes.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace Complex {

struct DetailCopyUpdate {
    std::size_t copy;  // index into the listed copies
    std::size_t piece; // index into the pieces
};

struct DetailCopyPlan {
    std::vector<DetailCopyUpdate> updates; // in the copies' order
    std::vector<std::size_t> deletes;      // copies, in their order
    std::vector<std::size_t> creates;      // pieces without a copy, in piece order
};

// pieces: the GUIDs of the rewrite's pieces in piece order. copyLinks: for each
// listed piece copy in the host's order, the piece its record names, or none
// for a copy without a record (left alone). A copy takes the first piece it
// names that no earlier copy took; a copy that finds none is deleted.
DetailCopyPlan PlanDetailCopies(const std::vector<API_Guid>& pieces,
                                const std::vector<std::optional<API_Guid>>& copyLinks);

} // namespace Complex
