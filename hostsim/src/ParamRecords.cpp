#include "ParamRecords.h"

#include "Text.h"

#include <cstring>

namespace hostsim {

namespace {

std::size_t RecordCount(const HandleTable& handles, GSHandle h) {
    const int64_t size = handles.Size(h);
    return size <= 0 ? 0 : static_cast<std::size_t>(size) / sizeof(API_AddParType);
}

// Numbers back to back, or texts each with its terminator.
GSHandle MakeArrayHandle(HostInternals& in, const Param& p, int memo) {
    const void* data = p.numbers.data();
    std::size_t bytes = p.numbers.size() * sizeof(double);
    std::u16string texts;
    if (p.kind != ParamKind::Numbers) {
        for (const auto& t : p.texts) {
            texts += t;
            texts.push_back(0);
        }
        data = texts.data();
        bytes = texts.size() * sizeof(char16_t);
    }
    GSHandle h = in.handles.NewCopy(data, static_cast<int64_t>(bytes), "memo array ", p.name);
    if (h == nullptr)
        return nullptr;
    in.handles.Tag(h, memo);
    return h;
}

} // namespace

GSHandle MakeParamsHandle(HostInternals& in, const ParamList& params, int memo) {
    GSHandle h = in.handles.NewUnfilled(
        static_cast<int64_t>(params.size() * sizeof(API_AddParType)), "memo params");
    if (h == nullptr)
        return nullptr;
    in.handles.Tag(h, memo);
    // Each record is cleared, then filled in place: the handle reads as if it
    // had come zero-filled.
    auto* records = reinterpret_cast<API_AddParType*>(*h);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const Param& p = params[i];
        auto& rec = records[i];
        std::memset(&rec, 0, sizeof rec);
        rec.typeID = p.type;
        rec.index = static_cast<int16_t>(i + 1);
        // Up to the name's first zero, as a C string copy would.
        std::memcpy(rec.name, p.name.c_str(), ::strnlen(p.name.c_str(), API_NameLen - 1));
        switch (p.kind) {
        case ParamKind::Number:
            rec.typeMod = API_ParSimple;
            rec.value.real = p.number;
            break;
        case ParamKind::Text:
            rec.typeMod = API_ParSimple;
            U16ToBuffer(p.text.substr(0, API_UAddParStrLen - 1), rec.value.uStr, API_UAddParStrLen);
            break;
        case ParamKind::Numbers:
        case ParamKind::Texts:
            rec.typeMod = API_ParArray;
            rec.dim1 = p.rows;
            rec.dim2 = p.cols;
            rec.value.array = MakeArrayHandle(in, p, memo);
            if (rec.value.array == nullptr) {
                // The records not reached yet hold no handles to give back.
                std::memset(records + i + 1, 0, (params.size() - i - 1) * sizeof rec);
                DisposeParamsHandle(in, h);
                return nullptr;
            }
            break;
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
    // One record decoded over and over: a record written back unchanged stays
    // shared with the one it replaces, and costs no copy.
    Param p;
    // Read in place: a record is large (its text buffer) and most are read once.
    const auto* records = reinterpret_cast<const API_AddParType*>(*params);
    for (std::size_t i = 0; i < n; ++i) {
        if (!DecodeRecord(handles, records[i], &p, why))
            return false;
        if (i < before.size() && ParamList::Identical(p, before[i]))
            list.AppendShared(before, i);
        else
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
