/*
 * Reads the value of one parameter record and checks every array read against the size of the host
 * handle behind it. Kind tests pass to KindOf. Number arrays are given in place or as a copy. Text
 * arrays are split at their terminators and narrowed to 8-bit texts of at most 1023 bytes. The
 * optional readable flag lets a caller gather short or unsized handles over many records and fail
 * once at the end.
 */
#include "cutlist/ParamRecordValues.h"

#include "RfObjectParameters.h"
#include "host/HostCalls.h"

#include "GS/UniString.h"

#include <cstring>

namespace Cutlist {

namespace {

using RfObjectParameters::KindOf;
using RfObjectParameters::ParamKind;

int64_t Cells(const API_AddParType& param) {
    // Negative dimensions give -1, which the callers' cells <= 0 check turns away.
    if (param.dim1 < 0 || param.dim2 < 0)
        return -1;
    // The product is taken in 64 bits so large dimensions cannot overflow.
    return static_cast<int64_t>(param.dim1) * param.dim2;
}

std::string Narrow(const char16_t* text, std::size_t units) {
    std::string out = GS::UniString(text, units).ToCStr(CC_Default);
    if (out.size() > 1023)
        out.resize(1023);
    return out;
}

} // namespace

bool IsNumber(const API_AddParType& param) {
    return KindOf(param) == ParamKind::Number;
}
bool IsNumberArray(const API_AddParType& param) {
    return KindOf(param) == ParamKind::NumberArray;
}
bool IsText(const API_AddParType& param) {
    return KindOf(param) == ParamKind::Text;
}
bool IsTextArray(const API_AddParType& param) {
    return KindOf(param) == ParamKind::TextArray;
}

const double* RecordNumberCells(const API_AddParType& param, std::size_t* count, bool* readable) {
    *count = 0;
    const int64_t cells = Cells(param);
    if (!IsNumberArray(param) || cells <= 0)
        return nullptr;
    // held counts the whole doubles in the handle, and a null handle holds none. Dimensions of 3 x
    // 4 need 12 doubles, so an 88-byte handle (11 doubles) is short.
    const int64_t held = param.value.array == nullptr ? 0
                                                      : HostHandleSize(param.value.array) /
                                                            static_cast<int64_t>(sizeof(double));
    if (cells > held) {
        if (readable != nullptr)
            *readable = false;
        return nullptr;
    }
    *count = static_cast<std::size_t>(cells);
    return reinterpret_cast<const double*>(*param.value.array);
}

std::vector<double> RecordNumbers(const API_AddParType& param, bool* readable) {
    std::size_t count = 0;
    const double* cells = RecordNumberCells(param, &count, readable);
    return cells != nullptr ? std::vector<double>(cells, cells + count) : std::vector<double>();
}

std::vector<std::string> RecordTexts(const API_AddParType& param, bool* readable) {
    const int64_t cells = Cells(param);
    if (!IsTextArray(param) || cells <= 0)
        return {};
    const int64_t units = param.value.array == nullptr ? 0
                                                       : HostHandleSize(param.value.array) /
                                                             static_cast<int64_t>(sizeof(char16_t));
    // Every cell takes at least its terminator.
    if (units < cells) {
        if (readable != nullptr)
            *readable = false;
        return {};
    }
    const auto* text = reinterpret_cast<const char16_t*>(*param.value.array);
    std::vector<std::string> texts;
    int64_t pos = 0;
    // Stops after cells texts or at the handle's end. A last text with no terminator ends where
    // the handle ends.
    for (int64_t c = 0; c < cells && pos < units; ++c) {
        int64_t end = pos;
        while (end < units && text[end] != u'\0')
            ++end;
        texts.push_back(Narrow(text + pos, static_cast<std::size_t>(end - pos)));
        // Steps over the terminator to the next text.
        pos = end + 1;
    }
    return texts;
}

bool ParamRecordCount(const HostElementMemo& memo, int64_t* count) {
    *count = memo.params == nullptr ? 0 : RfObjectParameters::ParamCount(memo);
    return *count > 0;
}

std::string RecordText(const API_AddParType& param) {
    std::size_t n = 0;
    // Stops at the terminator or at the record's fixed text length.
    while (n < API_UAddParStrLen && param.value.uStr[n] != u'\0')
        ++n;
    return Narrow(param.value.uStr, n);
}

void CopyRecordText(const API_AddParType& param, char (&buffer)[IdTextSize]) {
    // ASCII units narrow to themselves; any other unit takes the whole
    // conversion. A record's text is far shorter than the buffer.
    static_assert(API_UAddParStrLen < IdTextSize, "a record's text fits the buffer");
    std::size_t n = 0;
    for (; n < API_UAddParStrLen && param.value.uStr[n] != u'\0'; ++n) {
        // The first unit that is not ASCII switches to the full conversion, which overwrites what
        // was copied so far.
        if (param.value.uStr[n] >= 0x80) {
            CopyIdText(buffer, RecordText(param).c_str());
            return;
        }
        buffer[n] = static_cast<char>(param.value.uStr[n]);
    }
    // The static_assert guarantees that index n fits the buffer.
    buffer[n] = '\0';
}

} // namespace Cutlist
