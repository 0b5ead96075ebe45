// One parameter record's value, read within what its handle holds.
#pragma once

#include "acapi/HostTypes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Cutlist {

// The numbers of an array record, row by row; empty when it holds none or
// its dimensions do not fit its handle.
std::vector<double> RecordNumbers(const API_AddParType& param);
// The texts of an array record (at most dim1 x dim2), as 8-bit texts.
std::vector<std::string> RecordTexts(const API_AddParType& param);
// A text record as an 8-bit text of at most 1023 bytes.
std::string RecordText(const API_AddParType& param);
bool IsNumber(const API_AddParType& param);
bool IsNumberArray(const API_AddParType& param);
bool IsText(const API_AddParType& param);
bool IsTextArray(const API_AddParType& param);

} // namespace Cutlist
