#include "ParamRecords.h"

#include "Text.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace hostsim {

namespace {

std::size_t RecordCount(const HandleTable& handles, GSHandle h) {
    const int64_t size = handles.Size(h);
    return size <= 0 ? 0 : static_cast<std::size_t>(size) / sizeof(API_AddParType);
}

// Numbers back to back, or texts each with its terminator, written straight
// into the handle.
GSHandle MakeArrayHandle(HostInternals& in, const Param& p, int memo) {
    if (p.kind == ParamKind::Numbers)
        return in.handles.NewCopy(p.numbers.data(),
                                  static_cast<int64_t>(p.numbers.size() * sizeof(double)),
                                  "memo array ", p.name, memo);
    std::size_t units = 0;
    for (const auto& t : p.texts)
        units += t.size() + 1;
    GSHandle h = in.handles.NewUnfilled(static_cast<int64_t>(units * sizeof(char16_t)),
                                        "memo array ", p.name, memo);
    if (h == nullptr)
        return nullptr;
    char* at = *h;
    for (const auto& t : p.texts) {
        std::memcpy(at, t.data(), t.size() * sizeof(char16_t));
        at += t.size() * sizeof(char16_t);
        std::memset(at, 0, sizeof(char16_t));
        at += sizeof(char16_t);
    }
    return h;
}

// Zeroes the bytes of v from byte `from` on. Kept out of line, so that the
// size is not known where it is called: the library's memset clears a few
// hundred bytes with vector stores, where an inlined string store starts
// slowly once for every record.
template <typename T> [[gnu::noinline]] void ZeroFrom(T& v, std::size_t from) {
    std::memset(reinterpret_cast<char*>(&v) + from, 0, sizeof v - from);
}

// Record i of params, each byte written once: it reads as if it had been
// zero-filled first. The array handle is left null.
void FillRecord(const Param& p, std::size_t i, API_AddParType& rec) {
    constexpr std::size_t valueAt = offsetof(API_AddParType, value);
    constexpr std::size_t valueEnd = valueAt + sizeof rec.value;
    std::memset(&rec, 0, valueAt);
    std::memset(reinterpret_cast<char*>(&rec) + valueEnd, 0, sizeof rec - valueEnd);
    rec.typeID = p.type;
    rec.index = static_cast<int16_t>(i + 1);
    // Up to the name's first zero, as a C string copy would.
    std::memcpy(rec.name, p.name.c_str(), ::strnlen(p.name.c_str(), API_NameLen - 1));
    std::size_t set = 0; // bytes of the value written
    switch (p.kind) {
    case ParamKind::Number:
        rec.typeMod = API_ParSimple;
        rec.value.real = p.number;
        set = sizeof rec.value.real;
        break;
    case ParamKind::Text: {
        rec.typeMod = API_ParSimple;
        const std::size_t n = std::min<std::size_t>(p.text.size(), API_UAddParStrLen - 1);
        std::memcpy(rec.value.uStr, p.text.data(), n * sizeof(char16_t));
        set = n * sizeof(char16_t);
        break;
    }
    case ParamKind::Numbers:
    case ParamKind::Texts:
        rec.typeMod = API_ParArray;
        rec.dim1 = p.rows;
        rec.dim2 = p.cols;
        break;
    }
    ZeroFrom(rec.value, set);
}

} // namespace

GSHandle MakeParamsHandle(HostInternals& in, const ParamList& params, int memo) {
    GSHandle h = in.handles.NewUnfilled(
        static_cast<int64_t>(params.size() * sizeof(API_AddParType)), "memo params", {}, memo);
    if (h == nullptr)
        return nullptr;
    auto* records = reinterpret_cast<API_AddParType*>(*h);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const Param& p = params[i];
        auto& rec = records[i];
        FillRecord(p, i, rec);
        if (rec.typeMod != API_ParArray)
            continue;
        rec.value.array = MakeArrayHandle(in, p, memo);
        if (rec.value.array == nullptr) {
            // The records not reached yet hold no handles to give back.
            std::memset(records + i + 1, 0, (params.size() - i - 1) * sizeof rec);
            DisposeParamsHandle(in, h);
            return nullptr;
        }
    }
    return h;
}

namespace {

// Decodes one record into p, every field of p set anew (its buffers reused).
bool DecodeRecord(const HandleTable& handles, const API_AddParType& rec, Param* out,
                  std::string* why) {
    Param& p = *out;
    p.name.assign(rec.name, ::strnlen(rec.name, API_NameLen));
    p.type = rec.typeID;
    p.number = 0.0;
    p.text.clear();
    p.rows = 0;
    p.cols = 0;
    p.numbers.clear();
    p.texts.clear();
    const bool text = rec.typeID == APIParT_CString;
    if (rec.typeMod == API_ParSimple) {
        p.kind = text ? ParamKind::Text : ParamKind::Number;
        if (text) {
            const char16_t* u = rec.value.uStr;
            std::size_t len = 0;
            while (len < API_UAddParStrLen && u[len] != 0)
                ++len;
            p.text.assign(u, len);
        } else {
            p.number = rec.value.real;
        }
        return true;
    }
    if (rec.typeMod != API_ParArray) {
        *why = p.name + ": unknown typeMod";
        return false;
    }
    p.kind = text ? ParamKind::Texts : ParamKind::Numbers;
    if (rec.dim1 < 0 || rec.dim2 < 0) {
        *why = p.name + ": negative dimension";
        return false;
    }
    p.rows = rec.dim1;
    p.cols = rec.dim2;
    const uint64_t cells = static_cast<uint64_t>(p.rows) * static_cast<uint64_t>(p.cols);
    const int64_t asize = rec.value.array ? handles.Size(rec.value.array) : -1;
    if (asize < 0 && cells > 0) {
        *why = p.name + ": array handle is not a live handle";
        return false;
    }
    if (!text) {
        if (cells * sizeof(double) > static_cast<uint64_t>(asize < 0 ? 0 : asize)) {
            *why = p.name + ": array handle smaller than its dimensions";
            return false;
        }
        p.numbers.resize(static_cast<std::size_t>(cells));
        if (cells > 0)
            std::memcpy(p.numbers.data(), *rec.value.array, cells * sizeof(double));
        return true;
    }
    const std::size_t units = asize <= 0 ? 0 : static_cast<std::size_t>(asize) / sizeof(char16_t);
    std::size_t pos = 0;
    for (uint64_t c = 0; c < cells; ++c) {
        std::u16string t;
        bool ended = false;
        while (pos < units) {
            char16_t u;
            std::memcpy(&u, *rec.value.array + pos * sizeof u, sizeof u);
            ++pos;
            if (u == 0) {
                ended = true;
                break;
            }
            t.push_back(u);
        }
        if (!ended) {
            *why = p.name + ": text array handle holds fewer cells than its dimensions";
            return false;
        }
        p.texts.push_back(std::move(t));
    }
    return true;
}

// Bit for bit: -0 and 0 are two values here.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Whether rec reads as `was`, bit for bit, without decoding it: false too
// when it would not read at all (DecodeRecord says why).
bool Holds(const HandleTable& handles, const API_AddParType& rec, const Param& was) {
    const std::size_t nameSize = ::strnlen(rec.name, API_NameLen);
    if (rec.typeID != was.type || nameSize != was.name.size() ||
        std::memcmp(rec.name, was.name.data(), nameSize) != 0)
        return false;
    const bool text = rec.typeID == APIParT_CString;
    if (rec.typeMod == API_ParSimple) {
        if (was.kind != (text ? ParamKind::Text : ParamKind::Number) || was.rows != 0 ||
            was.cols != 0 || !was.numbers.empty() || !was.texts.empty())
            return false;
        if (!text)
            return SameBits(rec.value.real, was.number) && was.text.empty();
        const char16_t* u = rec.value.uStr;
        std::size_t len = 0;
        while (len < API_UAddParStrLen && u[len] != 0)
            ++len;
        return SameBits(was.number, 0.0) && len == was.text.size() &&
               std::memcmp(u, was.text.data(), len * sizeof(char16_t)) == 0;
    }
    if (rec.typeMod != API_ParArray || rec.dim1 < 0 || rec.dim2 < 0 ||
        was.kind != (text ? ParamKind::Texts : ParamKind::Numbers) || rec.dim1 != was.rows ||
        rec.dim2 != was.cols || !SameBits(was.number, 0.0) || !was.text.empty())
        return false;
    const uint64_t cells = static_cast<uint64_t>(rec.dim1) * static_cast<uint64_t>(rec.dim2);
    const int64_t asize = rec.value.array ? handles.Size(rec.value.array) : -1;
    if (asize < 0 && cells > 0)
        return false;
    const auto bytes = static_cast<uint64_t>(asize < 0 ? 0 : asize);
    if (!text)
        return cells * sizeof(double) <= bytes && was.numbers.size() == cells &&
               was.texts.empty() &&
               (cells == 0 ||
                std::memcmp(was.numbers.data(), *rec.value.array, cells * sizeof(double)) == 0);
    if (!was.numbers.empty() || was.texts.size() != cells)
        return false;
    // Each cell's units and its terminator, within the handle.
    uint64_t pos = 0;
    for (const auto& t : was.texts) {
        // A zero inside a cell would end it early.
        if (t.find(u'\0') != std::u16string::npos)
            return false;
        const uint64_t size = (t.size() + 1) * sizeof(char16_t);
        if (pos + size > bytes || std::memcmp(*rec.value.array + pos, t.data(), size - 2) != 0 ||
            (*rec.value.array)[pos + size - 2] != 0 || (*rec.value.array)[pos + size - 1] != 0)
            return false;
        pos += size;
    }
    return true;
}

} // namespace

bool ReadParamsHandle(const HandleTable& handles, GSHandle params, ParamList* out,
                      std::string* why) {
    const int64_t size = handles.Size(params);
    if (size < 0) {
        *why = "params handle is not a live handle";
        return false;
    }
    if (size % static_cast<int64_t>(sizeof(API_AddParType)) != 0) {
        *why = "params handle size is not a whole number of records";
        return false;
    }
    const ParamList& before = *out;
    ParamList list;
    const std::size_t n = RecordCount(handles, params);
    list.reserve(n);
    // A record written back unchanged stays shared with the one it replaces:
    // compared where it lies, it costs no copy. The others are decoded into
    // one record, over and over.
    Param p;
    const auto* records = reinterpret_cast<const API_AddParType*>(*params);
    for (std::size_t i = 0; i < n; ++i) {
        if (i < before.size() && Holds(handles, records[i], before[i])) {
            list.AppendShared(before, i);
            continue;
        }
        if (!DecodeRecord(handles, records[i], &p, why))
            return false;
        list.push_back(p);
    }
    *out = std::move(list);
    return true;
}

void DisposeParamsHandle(HostInternals& in, GSHandle params) {
    if (params == nullptr)
        return;
    if (!in.handles.IsLive(params)) {
        in.Misuse("DisposeMemo: params handle is not a live handle");
        return;
    }
    const std::size_t n = RecordCount(in.handles, params);
    const auto* records = reinterpret_cast<const API_AddParType*>(*params);
    for (std::size_t i = 0; i < n; ++i) {
        const API_AddParType& rec = records[i];
        if (rec.typeMod != API_ParArray || rec.value.array == nullptr)
            continue;
        if (!in.handles.DisposeMemoPart(rec.value.array))
            in.Misuse("DisposeMemo: array handle of " + CFromBuffer(rec.name, API_NameLen) +
                      " is not a live handle");
    }
    in.handles.DisposeMemoPart(params);
}

} // namespace hostsim
