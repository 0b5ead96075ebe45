// The check of the selected pieces before a complex element is made or
// rewritten: the piece parts exist, the pieces are single bars with the kind's
// orientation, and there are enough of them. Reports what stops it.
#pragma once

#include <cstdint>

// forEdit: other parts may be selected too (the complex elements, lists), and
// only a mesh stops it; the mesh part must exist as well. False after a
// message, or without one when the selection cannot be read.
bool CheckComplexSelection(int32_t kind, bool forEdit);

// The closing count: a beam or column needs 4 bars and a stirrup, a crowning
// one of either. False after the kind's message.
bool CheckComplexPieceCount(int32_t kind, int32_t bars, int32_t stirrups);
