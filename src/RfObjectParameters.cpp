#include "RfObjectParameters.h"

#include "host/HostServices.h"

#include <algorithm>
#include <cstring>

namespace RfObjectParameters {

namespace {

// Number of cells of an array record, or -1 when its dimensions make no sense.
int64_t CellCount(int32_t rows, int32_t columns) {
    if (rows < 0 || columns < 0)
        return -1;
    const int64_t cells = static_cast<int64_t>(rows) * columns;
    if (cells > (int64_t{1} << 40) / static_cast<int64_t>(sizeof(double)))
        return -1;
    return cells;
}

// The text up to its terminator or maxUnits units, whichever comes first.
GS::UniString BoundedText(const char16_t* text, std::size_t maxUnits) {
    std::size_t n = 0;
    while (n < maxUnits && text[n] != u'\0')
        ++n;
    return GS::UniString(text, n);
}

// Replaces the record's array handle contents by `bytes` bytes.
bool ResizeArray(API_AddParType& param, int64_t bytes) {
    if (param.value.array == nullptr) {
        param.value.array = HostNewHandle(bytes);
        return param.value.array != nullptr;
    }
    return HostResizeHandle(param.value.array, bytes) == NoError &&
           HostHandleSize(param.value.array) >= bytes;
}

} // namespace

int64_t ParamCount(const HostElementMemo& memo) {
    return HostHandleSize(memo.params) / static_cast<int64_t>(sizeof(API_AddParType));
}

API_AddParType& ParamAt(const HostElementMemo& memo, int64_t index) {
    return reinterpret_cast<API_AddParType*>(*memo.params)[index];
}

bool NameIs(const API_AddParType& param, const char* name) {
    const std::size_t len = std::strlen(name);
    if (len >= sizeof(param.name))
        return false;
    return std::memcmp(param.name, name, len) == 0 && param.name[len] == '\0';
}

namespace {

// Calls visit on every record named `name`, in order; true when visit took
// at least one of them.
template <class Visit>
bool VisitNamed(const HostElementMemo& memo, const char* name, Visit&& visit) {
    bool found = false;
    for (int64_t i = 0, n = ParamCount(memo); i < n; ++i) {
        API_AddParType& param = ParamAt(memo, i);
        if (NameIs(param, name) && visit(param))
            found = true;
    }
    return found;
}

// Stores `bytes` bytes of data as the array of every record named `name`;
// false as soon as one record's handle cannot take them.
bool WriteArray(HostElementMemo& memo, const char* name, int32_t rows, int32_t columns,
                const void* data, int64_t bytes) {
    bool found = false;
    for (int64_t i = 0, n = ParamCount(memo); i < n; ++i) {
        API_AddParType& param = ParamAt(memo, i);
        if (!NameIs(param, name))
            continue;
        if (!ResizeArray(param, bytes))
            return false;
        param.dim1 = rows;
        param.dim2 = columns;
        if (bytes > 0)
            std::memcpy(*param.value.array, data, bytes);
        found = true;
    }
    return found;
}

} // namespace

bool ReadNumber(const HostElementMemo& memo, const char* name, double* value) {
    return VisitNamed(memo, name, [&](const API_AddParType& param) {
        *value = param.value.real;
        return true;
    });
}

bool ReadFlag(const HostElementMemo& memo, const char* name, bool* value) {
    double number = 0.0;
    if (!ReadNumber(memo, name, &number))
        return false;
    *value = number > FlagThreshold;
    return true;
}

bool ReadText(const HostElementMemo& memo, const char* name, char* text, std::size_t size) {
    if (size == 0)
        return false;
    return VisitNamed(memo, name, [&](const API_AddParType& param) {
        const std::string narrow =
            BoundedText(param.value.uStr, API_UAddParStrLen).ToCStr(CC_Default);
        const std::size_t len = std::min(narrow.size(), size - 1);
        std::memcpy(text, narrow.data(), len);
        text[len] = '\0';
        return true;
    });
}

bool ReadNumberArray(const HostElementMemo& memo, const char* name, NumberArray* value) {
    return VisitNamed(memo, name, [&](const API_AddParType& param) {
        const int64_t cells = CellCount(param.dim1, param.dim2);
        if (cells < 0)
            return false;
        const int64_t held =
            HostHandleSize(param.value.array) / static_cast<int64_t>(sizeof(double));
        if (cells > held)
            return false;
        value->rows = param.dim1;
        value->columns = param.dim2;
        value->values.assign(cells, 0.0);
        if (cells > 0)
            std::memcpy(value->values.data(), *param.value.array, cells * sizeof(double));
        return true;
    });
}

bool ReadTextArray(const HostElementMemo& memo, const char* name, TextArray* value) {
    return VisitNamed(memo, name, [&](const API_AddParType& param) {
        const int64_t cells = CellCount(param.dim1, param.dim2);
        if (cells < 0)
            return false;
        const int64_t units =
            HostHandleSize(param.value.array) / static_cast<int64_t>(sizeof(char16_t));
        const char16_t* text =
            cells > 0 ? reinterpret_cast<const char16_t*>(*param.value.array) : nullptr;
        std::vector<GS::UniString> read;
        int64_t pos = 0;
        for (int64_t c = 0; c < cells; ++c) {
            int64_t end = pos;
            while (end < units && text[end] != u'\0')
                ++end;
            if (end >= units) // the handle ends inside this cell
                return false;
            read.emplace_back(text + pos, static_cast<std::size_t>(end - pos));
            pos = end + 1;
        }
        value->rows = param.dim1;
        value->columns = param.dim2;
        value->cells = std::move(read);
        return true;
    });
}

bool WriteNumber(HostElementMemo& memo, const char* name, double value) {
    return VisitNamed(memo, name, [&](API_AddParType& param) {
        param.value.real = value;
        return true;
    });
}

bool WriteText(HostElementMemo& memo, const char* name, const char* text8) {
    const GS::UniString wide(text8, CC_Default);
    const char16_t* units = wide.ToUStr();
    const std::size_t len = std::min<std::size_t>(wide.GetLength(), API_UAddParStrLen - 1);
    return VisitNamed(memo, name, [&](API_AddParType& param) {
        std::memset(param.value.uStr, 0, sizeof(param.value.uStr));
        std::memcpy(param.value.uStr, units, len * sizeof(char16_t));
        return true;
    });
}

bool WriteNumberArray(HostElementMemo& memo, const char* name, int32_t rows, int32_t columns,
                      const double* values) {
    const int64_t cells = CellCount(rows, columns);
    if (cells < 0)
        return false;
    return WriteArray(memo, name, rows, columns, values,
                      cells * static_cast<int64_t>(sizeof(double)));
}

bool WriteTextArray(HostElementMemo& memo, const char* name, int32_t rows, int32_t columns,
                    const std::vector<std::string>& texts8) {
    const int64_t cells = CellCount(rows, columns);
    if (cells < 0 || static_cast<int64_t>(texts8.size()) != cells)
        return false;
    std::u16string packed;
    for (const std::string& text : texts8) {
        const GS::UniString wide(text.c_str(), CC_Default);
        packed.append(wide.ToUStr(), wide.GetLength());
        packed.push_back(u'\0');
    }
    return WriteArray(memo, name, rows, columns, packed.data(),
                      static_cast<int64_t>(packed.size() * sizeof(char16_t)));
}

GSErrCode ChangeObject(const HostElementRecord& element, const HostElementMemo& memo) {
    HostElementRecord mask;
    HOST_ELEMENT_MASK_SETFULL(mask);
    return HostChangeElements(&element.header.guid, 1, &element, &memo, &mask);
}

GSErrCode RunParameterScript(HostElementRecord* element) {
    int32_t flags = 0x10000000;
    return HostGoodies(FourCC("RPAS"), element, &flags);
}

} // namespace RfObjectParameters
