/*
 * Handles host parameter lists made of packed API_AddParType records, whose count is the handle's
 * size divided by the record size. ParamList owns one handle and gives it back when it is
 * destroyed or move-assigned. CopyOf builds a copy whose value arrays are separate handles.
 * KeptParamValues takes a snapshot of a list's numbers and detaches its named arrays, and puts
 * both back in its destructor. Between those two points, placement code may write only numbers and
 * the detached arrays.
 */
#include "generation/ParamList.h"

#include "RfObjectParameters.h"
#include "host/BestEffort.h"
#include "host/HostCalls.h"

#include <cstring>
#include <utility>

namespace {

// The fewest bytes an array record's dimensions take: a number per cell, a
// terminator per text cell.
int64_t LeastArrayBytes(const API_AddParType& record) {
    // Non-positive dimensions ask for no bytes, so any array size passes the check.
    if (record.dim1 <= 0 || record.dim2 <= 0)
        return 0;
    // A text cell counts as one char16_t (just its terminator) and a number cell as one double;
    // e.g. a 3 x 2 number array needs at least 48 bytes.
    const int64_t cell = record.typeID == APIParT_CString ? sizeof(char16_t) : sizeof(double);
    return static_cast<int64_t>(record.dim1) * record.dim2 * cell;
}

} // namespace

ParamList::~ParamList() {
    BestEffort(HostDisposeParamHandle(params_));
}

ParamList& ParamList::operator=(ParamList&& o) noexcept {
    if (this != &o) {
        // The old handle goes back first. The other's pointer is then left null, so exactly one
        // value disposes of the handle.
        BestEffort(HostDisposeParamHandle(params_));
        params_ = std::exchange(o.params_, nullptr);
    }
    return *this;
}

GSHandle ParamList::Release() {
    return std::exchange(params_, nullptr);
}

HostElementMemo ParamList::AsMemo() const {
    HostElementMemo memo;
    std::memset(&memo, 0, sizeof memo);
    memo.params = params_;
    return memo;
}

ParamList ParamList::CopyOf(GSHandle params) {
    const int64_t size = HostHandleSize(params);
    // A null or unsized source gives an empty list, so Ok() is false.
    if (params == nullptr || size <= 0)
        return ParamList();
    ParamList copy(HostNewHandle(size));
    if (!copy.Ok())
        return copy;
    std::memcpy(*copy.params_, *params, static_cast<std::size_t>(size));
    // A trailing part smaller than one record is copied byte for byte but never read as a record.
    const int64_t count = size / static_cast<int64_t>(sizeof(API_AddParType));
    auto* records = reinterpret_cast<API_AddParType*>(*copy.params_);
    // Each array gets its own handle; until then the copy shares none.
    for (int64_t i = 0; i < count; ++i)
        if (records[i].typeMod == API_ParArray)
            records[i].value.array = nullptr;
    // Arrays are read from the source records, because the copy's array pointers were just
    // cleared. On any failure an empty list is returned, and the partly built copy is dropped with
    // its local.
    const auto* source = reinterpret_cast<const API_AddParType*>(*params);
    for (int64_t i = 0; i < count; ++i) {
        if (source[i].typeMod != API_ParArray || source[i].value.array == nullptr)
            continue;
        const int64_t bytes = HostHandleSize(source[i].value.array);
        // An array smaller than its dimensions is a size the host did not give.
        if (bytes < LeastArrayBytes(source[i]))
            return ParamList();
        GSHandle array = HostNewHandle(bytes);
        if (array == nullptr)
            return ParamList();
        if (bytes > 0)
            std::memcpy(*array, *source[i].value.array, static_cast<std::size_t>(bytes));
        reinterpret_cast<API_AddParType*>(*copy.params_)[i].value.array = array;
    }
    return copy;
}

namespace {

// Only simple non-text records count as numbers to keep. Texts and arrays are never treated as
// numbers.
bool IsNumber(const API_AddParType& record) {
    return record.typeMod == API_ParSimple && record.typeID != APIParT_CString;
}

} // namespace

// Records the value of every number record by index. Each array whose name is in writtenArrays
// keeps its name but loses its pointer and dimensions, so the placement writes a fresh array
// instead of the shared one. ok_ is set only after the whole list has been walked; a null or
// unsized handle leaves nothing to restore.
KeptParamValues::KeptParamValues(GSHandle params, const std::vector<const char*>& writtenArrays)
    : params_(params) {
    if (params == nullptr)
        return;
    const int64_t size = HostHandleSize(params);
    if (size <= 0)
        return;
    const auto count = static_cast<std::size_t>(size / sizeof(API_AddParType));
    auto* records = reinterpret_cast<API_AddParType*>(*params);
    numbers_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (IsNumber(records[i])) {
            numbers_[i] = records[i].value.real;
            continue;
        }
        if (records[i].typeMod != API_ParArray)
            continue;
        // An array that matches several names is set aside only once, because of the break.
        for (const char* name : writtenArrays)
            if (RfObjectParameters::NameIs(records[i], name)) {
                arrays_.emplace_back(i, records[i]);
                records[i].value.array = nullptr;
                records[i].dim1 = records[i].dim2 = 0;
                break;
            }
    }
    ok_ = true;
}

KeptParamValues::~KeptParamValues() {
    if (!ok_)
        return;
    auto* records = reinterpret_cast<API_AddParType*>(*params_);
    // Numbers go back by index, and only into records that are still numbers. Index positions
    // beyond the kept count are left alone.
    for (std::size_t i = 0; i < numbers_.size(); ++i)
        if (IsNumber(records[i]))
            records[i].value.real = numbers_[i];
    for (const auto& kept : arrays_) {
        API_AddParType& record = records[kept.first];
        // An array the placement created in place of a detached one is given back first. Then the
        // whole kept record, with its pointer and dimensions, is restored. If the pointer still
        // equals the kept one, nothing is disposed.
        if (record.value.array != nullptr && record.value.array != kept.second.value.array)
            BestEffort(HostDisposeHandle(record.value.array));
        record = kept.second;
    }
}
