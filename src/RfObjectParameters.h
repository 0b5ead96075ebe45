// The parameters of the reinforcement library objects, kept in the records of
// an element memo's parameter handle: finding, reading and writing them.
#pragma once

#include "acapi/HostTypes.h"

#include "GS/UniString.h"

#include <cstddef>
#include <cstring>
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

// What a record holds: its typeMod says single value or array, its typeID
// text or number.
enum class ParamKind { Number, Text, NumberArray, TextArray, Unknown };
// Inline: every reader asks it of every record it walks.
inline ParamKind KindOf(const API_AddParType& param) {
    const bool text = param.typeID == APIParT_CString;
    switch (param.typeMod) {
    case API_ParSimple:
        return text ? ParamKind::Text : ParamKind::Number;
    case API_ParArray:
        return text ? ParamKind::TextArray : ParamKind::NumberArray;
    default:
        return ParamKind::Unknown;
    }
}

// Readers and writers answer NoError, or one of these.
// No record has that name.
constexpr GSErrCode ParamMissing = APIERR_BADID;
// A record of that name holds another kind of value, or an array that its
// handle cannot hold; nothing has been read or written.
constexpr GSErrCode ParamRefused = APIERR_BADPARS;
// The memo has a parameter list whose size the host did not give (a live
// list answered as empty); nothing has been read or written.
constexpr GSErrCode ParamUnreadable = APIERR_GENERAL;

// The number of whole parameter records in the memo; -1 when it has a list
// the host did not give the size of.
int64_t ParamCount(const HostElementMemo& memo);
inline API_AddParType& ParamAt(const HostElementMemo& memo, int64_t index) {
    return reinterpret_cast<API_AddParType*>(*memo.params)[index];
}

// Exact, case-sensitive comparison of a record's name with a name of `len`
// characters. The terminator is looked at first: most names of a list that
// are not this one end elsewhere.
inline bool NameIs(const API_AddParType& param, const char* name, std::size_t len) {
    return len < sizeof(param.name) && param.name[len] == '\0' && param.name[0] == name[0] &&
           std::memcmp(param.name, name, len) == 0;
}

// Inline, so that the length of a literal name is known where it is called.
inline bool NameIs(const API_AddParType& param, const char* name) {
    return NameIs(param, name, std::strlen(name));
}

// Readers take every record of that name in order, so the last one wins.
// When none is there, or one of them cannot be read, the value keeps what
// it held.
GSErrCode ReadNumber(const HostElementMemo& memo, const char* name, double* value);
GSErrCode ReadFlag(const HostElementMemo& memo, const char* name, bool* value);
GSErrCode ReadText(const HostElementMemo& memo, const char* name, char* text, std::size_t size);
GSErrCode ReadNumberArray(const HostElementMemo& memo, const char* name, NumberArray* value);
GSErrCode ReadTextArray(const HostElementMemo& memo, const char* name, TextArray* value);

// Writers change every record of that name, or none when one of them holds
// another kind of value.
GSErrCode WriteNumber(HostElementMemo& memo, const char* name, double value);
GSErrCode WriteText(HostElementMemo& memo, const char* name, const char* text8);
// The same with the text already converted.
GSErrCode WriteText(HostElementMemo& memo, const char* name, const GS::UniString& text);
GSErrCode WriteNumberArray(HostElementMemo& memo, const char* name, int32_t rows, int32_t columns,
                           const double* values);
GSErrCode WriteTextArray(HostElementMemo& memo, const char* name, int32_t rows, int32_t columns,
                         const std::vector<std::string>& texts8);

// Hands the element and its memo back to the host with every field.
GSErrCode ChangeObject(const HostElementRecord& element, const HostElementMemo& memo);

// Lets the object's parameter script recompute its derived parameters.
GSErrCode RunParameterScript(HostElementRecord* element);

} // namespace RfObjectParameters
