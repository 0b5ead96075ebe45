/*
 * Reads and writes the named parameter records in an object's memo. FindRecords scans the whole
 * list, gives the span from the first to the last record with the name, and refuses when any of
 * them holds another kind. VisitRecordsOfKind then hands each same-named record in that span to a
 * callback. Readers decode into a local value and store it only when every record decodes. Writers
 * change the records in place, resizing array handles as needed. ChangeObject sends the element
 * and memo back to the host.
 */
#include "RfObjectParameters.h"

#include "host/HostCalls.h"

#include <algorithm>
#include <cstring>

namespace RfObjectParameters {

namespace {

// Number of cells of an array record, or -1 when its dimensions make no sense.
int64_t CellCount(int32_t rows, int32_t columns) {
    // Negative dimensions have no cell count; the caller sees -1 and refuses the array.
    if (rows < 0 || columns < 0)
        return -1;
    const int64_t cells = static_cast<int64_t>(rows) * columns;
    // Two int32 values multiply without overflow in int64. The cap is 2^37 cells, or 2^40 bytes of
    // doubles: 2^20 rows by 2^20 columns gives 2^40 cells and is refused.
    if (cells > (int64_t{1} << 40) / static_cast<int64_t>(sizeof(double)))
        return -1;
    return cells;
}

// The text up to its terminator or maxUnits units, whichever comes first.
GS::UniString BoundedText(const char16_t* text, std::size_t maxUnits) {
    std::size_t n = 0;
    // Stops at maxUnits even when no terminator comes, so a full field is never read past its end.
    while (n < maxUnits && text[n] != u'\0')
        ++n;
    return GS::UniString(text, n);
}

// Replaces the record's array handle contents by `bytes` bytes.
GSErrCode ResizeArray(API_AddParType& param, int64_t bytes) {
    // A record with no handle yet gets a new one of exactly `bytes` bytes.
    if (param.value.array == nullptr) {
        param.value.array = HostNewHandle(bytes);
        return param.value.array != nullptr ? NoError : APIERR_MEMFULL;
    }
    const GSErrCode err = HostResizeHandle(param.value.array, bytes);
    if (err != NoError)
        return err;
    // The size is checked after a successful resize, and a handle still smaller than `bytes`
    // counts as APIERR_MEMFULL.
    return HostHandleSize(param.value.array) >= bytes ? NoError : APIERR_MEMFULL;
}

int64_t ArrayBytes(const API_AddParType& param) {
    // A missing handle counts as zero bytes, so the decoders then accept only arrays of zero
    // cells.
    return param.value.array == nullptr ? 0 : HostHandleSize(param.value.array);
}

} // namespace

int64_t ParamCount(const HostElementMemo& memo) {
    if (memo.params == nullptr)
        return 0;
    // An object's list holds at least its version records: a list without
    // one whole record is a size the host failed to give.
    const int64_t count =
        HostHandleSize(memo.params) / static_cast<int64_t>(sizeof(API_AddParType));
    // A non-null handle shorter than one record gives count 0 and becomes -1, which FindRecords
    // reports as ParamUnreadable.
    return count > 0 ? count : -1;
}

namespace {

// The records named `name` lie in [*first, *end) of the memo's records: NoError
// when there is one and every one of them holds `kind`.
GSErrCode FindRecords(const HostElementMemo& memo, const char* name, std::size_t len,
                      ParamKind kind, int64_t* first, int64_t* end) {
    const int64_t n = ParamCount(memo);
    if (n < 0)
        return ParamUnreadable;
    *first = -1;
    // No record holds a name as long as the field.
    if (n == 0 || len >= sizeof(API_AddParType::name))
        return ParamMissing;
    const API_AddParType* records = &ParamAt(memo, 0);
    for (const API_AddParType* record = records; record != records + n; ++record) {
        // The terminator first: most records' names end elsewhere.
        if (record->name[len] != '\0' || record->name[0] != name[0] ||
            std::memcmp(record->name, name, len) != 0)
            continue;
        // One same-named record of another kind refuses the whole call, even after earlier
        // matches, and before anything is visited, so a write changes nothing.
        if (KindOf(*record) != kind)
            return ParamRefused;
        const int64_t i = record - records;
        // Other names may lie between the first and last match; the visit loop skips them.
        if (*first < 0)
            *first = i;
        *end = i + 1;
    }
    return *first >= 0 ? NoError : ParamMissing;
}

// Calls visit(record) on every record named `name`, in order, when every one
// of them holds `kind`; stops at the first visit that answers an error.
template <class Visit>
GSErrCode VisitRecordsOfKind(const HostElementMemo& memo, const char* name, ParamKind kind,
                             Visit&& visit) {
    // `name` must be terminated; its length is taken once for both the search and the later name
    // checks.
    const std::size_t len = std::strlen(name);
    int64_t first = 0;
    int64_t end = 0;
    const GSErrCode err = FindRecords(memo, name, len, kind, &first, &end);
    if (err != NoError)
        return err;
    for (int64_t i = first; i < end; ++i) {
        API_AddParType& param = ParamAt(memo, i);
        // The span can hold records with other names between the matches.
        if (!NameIs(param, name, len))
            continue;
        // Records visited before a failing one keep whatever the callback did to them.
        const GSErrCode visited = visit(param);
        if (visited != NoError)
            return visited;
    }
    return NoError;
}

// Decodes every record named `name` with decode(record, &result); the last
// result is stored in *value only when all of them could be decoded.
template <class Value, class Decode>
GSErrCode ReadAll(const HostElementMemo& memo, const char* name, ParamKind kind, Value* value,
                  Decode&& decode) {
    // Each decode overwrites result, so with several same-named records the last one wins.
    Value result{};
    const GSErrCode err =
        VisitRecordsOfKind(memo, name, kind, [&](const API_AddParType& param) -> GSErrCode {
            return decode(param, &result) ? NoError : ParamRefused;
        });
    if (err != NoError)
        return err;
    *value = std::move(result);
    return NoError;
}

bool DecodeNumberArray(const API_AddParType& param, NumberArray* value) {
    const int64_t cells = CellCount(param.dim1, param.dim2);
    // The cells must fit in the handle; extra bytes are ignored. For 3 rows by 4 columns, 12 cells
    // need 96 bytes.
    if (cells < 0 || cells > ArrayBytes(param) / static_cast<int64_t>(sizeof(double)))
        return false;
    value->rows = param.dim1;
    value->columns = param.dim2;
    value->values.assign(cells, 0.0);
    if (cells > 0)
        std::memcpy(value->values.data(), *param.value.array, cells * sizeof(double));
    return true;
}

bool DecodeTextArray(const API_AddParType& param, TextArray* value) {
    const int64_t cells = CellCount(param.dim1, param.dim2);
    // An odd trailing byte is dropped from the unit count.
    const int64_t units = ArrayBytes(param) / static_cast<int64_t>(sizeof(char16_t));
    // Every cell takes at least its terminator.
    if (cells < 0 || cells > units)
        return false;
    std::vector<GS::UniString> read;
    if (cells > 0) {
        const char16_t* text = reinterpret_cast<const char16_t*>(*param.value.array);
        int64_t pos = 0;
        // Cells are packed back to back, each ending in a terminator. For "ab\0c\0", cell 1 is
        // "ab", pos moves to 3, and cell 2 is "c".
        for (int64_t c = 0; c < cells; ++c) {
            int64_t end = pos;
            while (end < units && text[end] != u'\0')
                ++end;
            if (end >= units) // the handle ends inside this cell
                return false;
            read.emplace_back(text + pos, static_cast<std::size_t>(end - pos));
            pos = end + 1;
        }
    }
    // *value changes only after every cell has been read.
    value->rows = param.dim1;
    value->columns = param.dim2;
    value->cells = std::move(read);
    return true;
}

// Stores `bytes` bytes of data as the array of every record named `name`.
GSErrCode WriteArray(HostElementMemo& memo, const char* name, ParamKind kind, int32_t rows,
                     int32_t columns, const void* data, int64_t bytes) {
    return VisitRecordsOfKind(memo, name, kind, [&](API_AddParType& param) -> GSErrCode {
        // Each matching record's handle is resized on its own to the same size and gets its own
        // copy of the data.
        const GSErrCode resized = ResizeArray(param, bytes);
        if (resized != NoError)
            return resized;
        param.dim1 = rows;
        param.dim2 = columns;
        // With zero bytes nothing is copied, so `data` may then be null.
        if (bytes > 0)
            std::memcpy(*param.value.array, data, bytes);
        return NoError;
    });
}

} // namespace

GSErrCode ReadNumber(const HostElementMemo& memo, const char* name, double* value) {
    return ReadAll(memo, name, ParamKind::Number, value,
                   [](const API_AddParType& param, double* result) {
                       *result = param.value.real;
                       return true;
                   });
}

GSErrCode ReadFlag(const HostElementMemo& memo, const char* name, bool* value) {
    double number = 0.0;
    const GSErrCode err = ReadNumber(memo, name, &number);
    // On failure *value stays as it was.
    if (err == NoError)
        *value = number > FlagThreshold;
    return err;
}

GSErrCode ReadText(const HostElementMemo& memo, const char* name, char* text, std::size_t size) {
    // A zero-size buffer has no room even for the terminator.
    if (size == 0)
        return APIERR_BADPARS;
    std::string narrow;
    const GSErrCode err = ReadAll(
        memo, name, ParamKind::Text, &narrow, [](const API_AddParType& param, std::string* result) {
            *result = BoundedText(param.value.uStr, API_UAddParStrLen).ToCStr(CC_Default);
            return true;
        });
    if (err != NoError)
        return err;
    // Longer text is cut to size - 1 bytes: with size 8, "Rebar bars" becomes "Rebar b".
    const std::size_t len = std::min(narrow.size(), size - 1);
    std::memcpy(text, narrow.data(), len);
    text[len] = '\0';
    return NoError;
}

GSErrCode ReadNumberArray(const HostElementMemo& memo, const char* name, NumberArray* value) {
    return ReadAll(memo, name, ParamKind::NumberArray, value, DecodeNumberArray);
}

GSErrCode ReadTextArray(const HostElementMemo& memo, const char* name, TextArray* value) {
    return ReadAll(memo, name, ParamKind::TextArray, value, DecodeTextArray);
}

GSErrCode WriteNumber(HostElementMemo& memo, const char* name, double value) {
    return VisitRecordsOfKind(memo, name, ParamKind::Number, [&](API_AddParType& param) {
        param.value.real = value;
        return NoError;
    });
}

GSErrCode WriteText(HostElementMemo& memo, const char* name, const char* text8) {
    return WriteText(memo, name, GS::UniString(text8, CC_Default));
}

GSErrCode WriteText(HostElementMemo& memo, const char* name, const GS::UniString& wide) {
    const char16_t* units = wide.ToUStr();
    // At most API_UAddParStrLen - 1 units are kept, so the field's last unit stays a terminator.
    const std::size_t len = std::min<std::size_t>(wide.GetLength(), API_UAddParStrLen - 1);
    return VisitRecordsOfKind(memo, name, ParamKind::Text, [&](API_AddParType& param) {
        // The whole field is cleared first so no tail of the old, longer text remains after the
        // new one.
        std::memset(param.value.uStr, 0, sizeof(param.value.uStr));
        std::memcpy(param.value.uStr, units, len * sizeof(char16_t));
        return NoError;
    });
}

GSErrCode WriteNumberArray(HostElementMemo& memo, const char* name, int32_t rows, int32_t columns,
                           const double* values) {
    const int64_t cells = CellCount(rows, columns);
    // Null values are accepted only for zero cells.
    if (cells < 0 || (cells > 0 && values == nullptr))
        return APIERR_BADPARS;
    return WriteArray(memo, name, ParamKind::NumberArray, rows, columns, values,
                      cells * static_cast<int64_t>(sizeof(double)));
}

GSErrCode WriteTextArray(HostElementMemo& memo, const char* name, int32_t rows, int32_t columns,
                         const std::vector<std::string>& texts8) {
    const int64_t cells = CellCount(rows, columns);
    // There must be exactly rows * columns texts.
    if (cells < 0 || static_cast<int64_t>(texts8.size()) != cells)
        return APIERR_BADPARS;
    std::u16string packed;
    for (const std::string& text : texts8) {
        const GS::UniString wide(text.c_str(), CC_Default);
        // Each text is converted and followed by a terminator, which is the layout DecodeTextArray
        // reads back.
        packed.append(wide.ToUStr(), wide.GetLength());
        packed.push_back(u'\0');
    }
    return WriteArray(memo, name, ParamKind::TextArray, rows, columns, packed.data(),
                      static_cast<int64_t>(packed.size() * sizeof(char16_t)));
}

GSErrCode ChangeObject(const HostElementRecord& element, const HostElementMemo& memo) {
    HostElementRecord mask;
    HOST_ELEMENT_MASK_SETFULL(mask);
    // The full mask hands every part of the element and memo to the host for this one element,
    // found by its guid.
    return HostChangeElements(&element.header.guid, 1, &element, &memo, &mask);
}

GSErrCode RunParameterScript(HostElementRecord* element) {
    int32_t flags = 0x10000000;
    return HostGoodies(FourCC("RPAS"), element, &flags);
}

} // namespace RfObjectParameters
