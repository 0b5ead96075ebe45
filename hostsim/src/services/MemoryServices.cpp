// Memory handles, counted so that a leak shows.
#include "../ServiceCall.h"
#include "../Services.h"

namespace hostsim {

namespace {

// The new handle is registered in the handle table under the origin "NewHandle". The null value is
// handed to ServeUntokenedValue as its fallback result.
GSHandle NewHandle(int64_t size) {
    GSHandle failed = nullptr;
    return ServeUntokenedValue(
        "NewHandle", failed, [&](HostInternals& in) { return in.handles.New(size, "NewHandle"); });
}

GSErrCode DisposeHandle(GSHandle handle) {
    return ServeUntokened<&HostNamedServices::DisposeHandle>([&](HostInternals& in) -> GSErrCode {
        // Disposing of a null handle is a successful no-op and is not counted as misuse.
        if (handle == nullptr)
            return NoError;
        // Disposing of the same handle twice, or of a pointer the table never gave out, is noted
        // as misuse and gives APIERR_BADID.
        if (!in.handles.Dispose(handle)) {
            in.Misuse("DisposeHandle: not a live handle");
            return APIERR_BADID;
        }
        return NoError;
    });
}

int64_t HandleSize(GSHandle handle) {
    // Returns 0 both for a null handle and for a dead one. The dead case is also noted as misuse,
    // because the table reports it as a negative size.
    return ServeUntokenedValue<&HostNamedServices::HandleSize>(
        int64_t{-1}, [&](HostInternals& in) -> int64_t {
            if (handle == nullptr)
                return 0;
            const int64_t size = in.handles.Size(handle);
            if (size < 0) {
                in.Misuse("HandleSize: not a live handle");
                return 0;
            }
            return size;
        });
}

GSErrCode ResizeHandle(GSHandle handle, int64_t newSize) {
    return ServeUntokened<&HostNamedServices::ResizeHandle>([&](HostInternals& in) -> GSErrCode {
        // Unlike DisposeHandle, a null handle here counts as not live, so it is noted as misuse
        // and gives APIERR_BADID.
        if (!in.handles.IsLive(handle)) {
            in.Misuse("ResizeHandle: not a live handle");
            return APIERR_BADID;
        }
        // The handle table's resize result decides the outcome: a failed resize is reported as
        // APIERR_MEMFULL.
        return in.handles.Resize(handle, newSize) ? NoError : APIERR_MEMFULL;
    });
}

} // namespace

// Service table for the four handle calls.
ServiceRows MemoryServices() {
    return {
        Row<&HostNamedServices::NewHandle, &NewHandle>("NewHandle"),
        Row<&HostNamedServices::DisposeHandle, &DisposeHandle>("DisposeHandle"),
        Row<&HostNamedServices::HandleSize, &HandleSize>("HandleSize"),
        Row<&HostNamedServices::ResizeHandle, &ResizeHandle>("ResizeHandle"),
    };
}

} // namespace hostsim
