// The cutting-list command.
#pragma once

#include <cstdint>

// Reads the reinforcement of the selection (type 3: or of the drawing when
// nothing is selected), gives equal pieces one ID, rewrites them and fills
// or places the cutting list, in one undo step. Reports what it has to say.
void CreateCuttingList(int32_t type);
