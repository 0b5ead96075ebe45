// One parameter record's value, read within what its handle holds.
#pragma once

#include "acapi/HostTypes.h"
#include "cutlist/IdText.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Cutlist {

// The numbers of an array record, row by row; empty when it holds none or
// its dimensions do not fit its handle. readable (when given) is cleared
// when the record states values that its handle does not hold: the host
// could not size it, or it is short.
std::vector<double> RecordNumbers(const API_AddParType& param, bool* readable = nullptr);
// The same numbers in place in the record's handle (*count of them); null
// when RecordNumbers would be empty.
const double* RecordNumberCells(const API_AddParType& param, std::size_t* count,
                                bool* readable = nullptr);
// The texts of an array record (at most dim1 x dim2), as 8-bit texts;
// readable as for numbers.
std::vector<std::string> RecordTexts(const API_AddParType& param, bool* readable = nullptr);
// The number of parameter records of the memo; false when it has none or
// the host could not size them (an object always has parameters).
bool ParamRecordCount(const HostElementMemo& memo, int64_t* count);
// A text record as an 8-bit text of at most 1023 bytes.
std::string RecordText(const API_AddParType& param);
// The same text copied into buffer as CopyIdText would copy it, without a
// string between when the text is plain ASCII.
void CopyRecordText(const API_AddParType& param, char (&buffer)[IdTextSize]);
bool IsNumber(const API_AddParType& param);
bool IsNumberArray(const API_AddParType& param);
bool IsText(const API_AddParType& param);
bool IsTextArray(const API_AddParType& param);

} // namespace Cutlist
