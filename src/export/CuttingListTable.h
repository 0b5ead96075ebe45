// The text file form of a cutting list's table.
#pragma once

#include "RfObjectParameters.h"

#include <string>

// One line per row, each ended by CR LF; the cells of a row in column order
// with one TAB between them; each cell in the 8-bit code page. A cell with a
// character that code page lacks, or longer than 1023 bytes, is written
// empty and keeps its TAB, so every later cell stays in its column.
std::string CuttingListTableText(const RfObjectParameters::TextArray& table);
