// The check of the selected pieces before a complex element is made or
// rewritten: the piece parts exist, the pieces are single bars with the kind's
// orientation, and there are enough of them. Reports what stops it.
#pragma once

#include "acapi/HostTypes.h"
#include "cutlist/IronArrayByProperty.h"

#include <cstdint>
#include <vector>

// forEdit: other parts may be selected too (the complex elements, lists), and
// only a mesh stops it; the mesh part must exist as well. False after a
// message, also when the selection or a selected element cannot be read.
// *pieces gets the checked bars, stirrups and concrete blocks, sorted.
bool CheckComplexSelection(int32_t kind, bool forEdit, std::vector<API_Guid>* pieces);

// Whether the read groups hold exactly the checked pieces (sorted); reports
// "Error while reading the selected elements!" when they do not, as when a
// piece could not be read.
bool ReadPiecesAreTheChecked(const Cutlist::IronGroups& groups,
                             const std::vector<API_Guid>& pieces);

// The closing count: a beam or column needs 4 bars and a stirrup, a crowning
// one of either. False after the kind's message.
bool CheckComplexPieceCount(int32_t kind, int32_t bars, int32_t stirrups);
