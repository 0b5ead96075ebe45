// Library parts: search by unique ID or index, fetch by index, a part's
// default parameters. Only parts of
// libraries in the library list are found.
#include "../ParamRecords.h"
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"
#include "GS/CharCode.h"

#include <cstring>

namespace hostsim {

namespace {

// The whole record is zeroed first, so every field not set below reads as zero. The strncpy limit
// of size minus one therefore always leaves a terminator.
void FillPart(const LibPart& part, HostLibPartRecord* rec) {
    std::memset(rec, 0, sizeof *rec);
    rec->typeID = 4;
    rec->index = part.index;
    std::strncpy(rec->ownUnID, part.ownUnID.c_str(), sizeof rec->ownUnID - 1);
    // The UTF-8 name is converted to UTF-16 and cut to API_UniLongNameLen - 1 units, which leaves
    // room for the terminator in docu_UName.
    U16ToBuffer(GS::ConvertFromUtf8(part.name).substr(0, API_UniLongNameLen - 1), rec->docu_UName,
                API_UniLongNameLen);
    rec->version = 1;
}

// A non-empty unique ID in the record takes precedence, and the index is used only when that ID is
// empty. The two bool arguments are ignored.
GSErrCode SearchLibraryPart(HostToken token, HostLibPartRecord* part, bool, bool) {
    return Serve<&HostNamedServices::SearchLibraryPart>(token, [&](HostInternals& in) -> GSErrCode {
        if (part == nullptr)
            return APIERR_BADPARS;
        const Project& p = in.project;
        const std::string id = CFromBuffer(part->ownUnID, sizeof part->ownUnID);
        // For example, a record with ownUnID empty and index 3 is looked up by index 3. A record
        // with any ownUnID is looked up by that ID, and its index is ignored.
        const LibPart* found = !id.empty() ? p.FindPartByUnID(id) : p.FindPartByIndex(part->index);
        // A part that exists but whose library is not in the library list is reported as
        // APIERR_BADID, just like a missing one. The record is left unchanged in both cases.
        if (found == nullptr || !p.IsAvailable(*found))
            return APIERR_BADID;
        // On success the caller's record is overwritten completely, including the index and ID it
        // was searched by.
        FillPart(*found, part);
        return NoError;
    });
}

// Looks a part up by index alone; any ownUnID already in the record is ignored and then
// overwritten.
GSErrCode GetLibraryPart(HostToken token, HostLibPartRecord* part) {
    return Serve<&HostNamedServices::GetLibraryPart>(token, [&](HostInternals& in) -> GSErrCode {
        if (part == nullptr)
            return APIERR_BADPARS;
        const Project& p = in.project;
        const LibPart* found = p.FindPartByIndex(part->index);
        if (found == nullptr || !p.IsAvailable(*found))
            return APIERR_BADID;
        FillPart(*found, part);
        return NoError;
    });
}

// On APIERR_BADID the caller's *params is left as it was. On success or APIERR_MEMFULL it is set
// to whatever MakeParamsHandle returned.
GSErrCode GetLibraryPartParams(HostToken token, int32_t libInd, GSHandle* params) {
    return Serve<&HostNamedServices::GetLibraryPartParams>(
        token, [&](HostInternals& in) -> GSErrCode {
            if (params == nullptr)
                return APIERR_BADPARS;
            const LibPart* part = in.project.FindPartByIndex(libInd);
            if (part == nullptr || !in.project.IsAvailable(*part))
                return APIERR_BADID;
            // The memo id, labelled with the part's name, is passed to MakeParamsHandle together
            // with the part's default parameters.
            const int id = in.handles.NewMemo("GetLibraryPartParams " + part->name);
            *params = MakeParamsHandle(in, part->defaults, id);
            return *params != nullptr ? NoError : APIERR_MEMFULL;
        });
}

} // namespace

// Service table for the three library lookups.
ServiceRows LibraryServices() {
    return {
        Row<&HostNamedServices::SearchLibraryPart, &SearchLibraryPart>("SearchLibraryPart"),
        Row<&HostNamedServices::GetLibraryPart, &GetLibraryPart>("GetLibraryPart"),
        Row<&HostNamedServices::GetLibraryPartParams, &GetLibraryPartParams>(
            "GetLibraryPartParams"),
    };
}

} // namespace hostsim
