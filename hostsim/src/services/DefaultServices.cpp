// Element defaults: the tools' settings that new elements start from. The
// object tool's default is the entry of library index 0; a library part may
// have its own.
#include "../ParamRecords.h"
#include "../ServiceCall.h"
#include "../Services.h"
#include "ElementRecords.h"

#include <cstring>

namespace hostsim {

namespace {

// Walks the model's defaults in list order and returns the first entry whose type and library
// index both match. It returns null when no entry has that exact pair, so a later entry with the
// same pair is never reached.
const ElementDefault* FindDefault(const Model& m, API_ElemTypeID type, int32_t libInd) {
    for (const auto& d : m.defaults)
        if (d.type == type && d.libInd == libInd)
            return &d;
    return nullptr;
}

// The default of the type (for objects: of the part libInd, 0 the tool);
// false when libInd names no part.
bool CurrentDefault(const Project& p, API_ElemTypeID type, int32_t libInd, Element* out) {
    // Only objects key their defaults by library part. Every other type looks up its libInd 0
    // entry, whatever libInd the caller passed.
    const int32_t key = type == API_ObjectID ? libInd : 0;
    const ElementDefault* d = FindDefault(p, type, key);
    // The object tool (key 0) with no entry of its own takes the first object entry in the list
    // instead, whichever part that entry belongs to.
    if (d == nullptr && type == API_ObjectID && key == 0)
        for (const auto& other : p.defaults)
            if (other.type == API_ObjectID) {
                d = &other;
                break;
            }
    if (d != nullptr) {
        *out = d->element;
        // The stored element's type and GUID are overwritten, so the returned default carries no
        // placed element's identity.
        out->type = type;
        out->guid = APINULLGuid;
        return true;
    }
    // With no stored entry, a fresh element gets its kind's defaults. A library part also sets its
    // index and copies the part's default parameters, e.g. libInd 5 yields part 5's defaults.
    Element e;
    e.type = type;
    SetKindDefaults(e);
    if (type == API_ObjectID && key != 0) {
        const LibPart* part = p.FindPartByIndex(key);
        // An unknown part index is the only case that returns false.
        if (part == nullptr)
            return false;
        e.object.libInd = key;
        e.params = part->defaults;
    }
    *out = e;
    return true;
}

// The record passed in carries the type and libInd to look up. On success it is overwritten with
// the default.
GSErrCode GetElementDefaults(HostToken token, HostElementRecord* elem, HostElementMemo* memo) {
    return Serve<&HostNamedServices::GetElementDefaults>(
        token, [&](HostInternals& in) -> GSErrCode {
            if (elem == nullptr)
                return APIERR_BADPARS;
            Element e;
            if (!CurrentDefault(in.project, elem->header.typeID, elem->object.libInd, &e))
                return APIERR_BADID;
            // A memo that still holds handles is reported as misuse but filled anyway, because
            // FillElementMemo clears it first. Only parameters are asked for here.
            if (memo != nullptr) {
                if (memo->params != nullptr || memo->coords != nullptr)
                    in.Misuse("GetElementDefaults: memo not cleared before the call");
                if (const GSErrCode err =
                        FillElementMemo(in, e, memo, APIMemoMask_AddPars, "GetElementDefaults");
                    err != NoError)
                    return err;
            }
            // The record is written only after the memo succeeded, so an error leaves the caller's
            // record as it was passed.
            FillElementRecord(e, elem);
            return NoError;
        });
}

GSErrCode ChangeElementDefaults(HostToken token, const HostElementRecord* elem,
                                const HostElementMemo* memo, const HostElementRecord* mask) {
    return Serve<&HostNamedServices::ChangeElementDefaults>(
        token, [&](HostInternals& in) -> GSErrCode {
            if (elem == nullptr)
                return APIERR_BADPARS;
            if (memo == nullptr && mask == nullptr)
                return APIERR_NOMEMOMASK;
            Project& p = in.project;
            const API_ElemTypeID type = elem->header.typeID;
            Element e;
            // Changes always start from and land on the libInd 0 default, so a part's own entry is
            // never changed here.
            if (!CurrentDefault(p, type, 0, &e))
                return APIERR_BADID;
            // With no mask, no field of elem is taken at all and only the memo's parameters can
            // change the default.
            if (mask != nullptr)
                TakeElementRecord(*elem, mask, &e);
            // The mask may have set a new libInd, which must still name a known part.
            if (type == API_ObjectID && e.object.libInd != 0 &&
                p.FindPartByIndex(e.object.libInd) == nullptr)
                return APIERR_BADID;
            if (memo != nullptr && memo->params != nullptr) {
                std::string why;
                if (!ReadParamsHandle(in.handles, memo->params, &e.params, &why)) {
                    in.Misuse("ChangeElementDefaults: " + why);
                    return APIERR_BADPARS;
                }
            }
            // Replaces the type's libInd 0 entry in place, or appends one when there is none. Both
            // paths log the same line.
            for (auto& d : p.defaults)
                if (d.type == type && d.libInd == 0) {
                    d.element = std::move(e);
                    in.journal.Log("default of type " + std::to_string(type) + " changed");
                    return NoError;
                }
            p.defaults.push_back({type, 0, std::move(e)});
            in.journal.Log("default of type " + std::to_string(type) + " changed");
            return NoError;
        });
}

} // namespace

ServiceRows DefaultServices() {
    return {
        Row<&HostNamedServices::GetElementDefaults, &GetElementDefaults>("GetElementDefaults"),
        Row<&HostNamedServices::ChangeElementDefaults, &ChangeElementDefaults>(
            "ChangeElementDefaults"),
    };
}

} // namespace hostsim
