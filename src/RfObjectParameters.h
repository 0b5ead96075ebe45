// The parameters of the reinforcement library objects, kept in the records of
// an element memo's parameter handle: finding, reading and writing them.
#pragma once

#include "acapi/HostTypes.h"

#include "GS/UniString.h"

#include <cstddef>
#include <string>
#include <vector>

namespace RfObjectParameters {

// A number read as a flag is true above this.
constexpr double FlagThreshold = 1e-5;

// Texts are read into 8-bit buffers of this size.
constexpr std::size_t TextBufferSize = 1024;

struct NumberArray {
    int32_t rows = 0;
    int32_t columns = 0;
    std::vector<double> values; // row by row
};

struct TextArray {
    int32_t rows = 0;
    int32_t columns = 0;
    std::vector<GS::UniString> cells; // row by row
};

// The number of whole parameter records in the memo.
int64_t ParamCount(const HostElementMemo& memo);
API_AddParType& ParamAt(const HostElementMemo& memo, int64_t index);

// Exact, case-sensitive comparison of a record's name.
bool NameIs(const API_AddParType& param, const char* name);

// Readers walk the records in order and apply every match, so the last one
// wins. They answer whether a record of that name was read; otherwise the
// value keeps what it held.
bool ReadNumber(const HostElementMemo& memo, const char* name, double* value);
bool ReadFlag(const HostElementMemo& memo, const char* name, bool* value);
bool ReadText(const HostElementMemo& memo, const char* name, char* text, std::size_t size);
// Arrays whose handle holds less than their dimensions say are not read.
bool ReadNumberArray(const HostElementMemo& memo, const char* name, NumberArray* value);
bool ReadTextArray(const HostElementMemo& memo, const char* name, TextArray* value);

// Writers change every record of that name and answer whether there was one.
bool WriteNumber(HostElementMemo& memo, const char* name, double value);
bool WriteText(HostElementMemo& memo, const char* name, const char* text8);
bool WriteNumberArray(HostElementMemo& memo, const char* name, int32_t rows, int32_t columns,
                      const double* values);
bool WriteTextArray(HostElementMemo& memo, const char* name, int32_t rows, int32_t columns,
                    const std::vector<std::string>& texts8);

// Hands the element and its memo back to the host with every field.
GSErrCode ChangeObject(const HostElementRecord& element, const HostElementMemo& memo);

// Lets the object's parameter script recompute its derived parameters.
GSErrCode RunParameterScript(HostElementRecord* element);

} // namespace RfObjectParameters
