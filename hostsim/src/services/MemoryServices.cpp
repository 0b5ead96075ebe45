// Memory handles, counted so that a leak shows.
#include "../ServiceCall.h"
#include "../Services.h"

namespace hostsim {

namespace {

GSHandle NewHandle(int64_t size) {
    ServiceCall call("NewHandle");
    if (!call.Ok())
        return nullptr;
    try {
        return call.In().handles.New(size, "NewHandle");
    } catch (...) {
        return nullptr;
    }
}

GSErrCode DisposeHandle(GSHandle handle) {
    ServiceCall call("DisposeHandle");
    if (!call.Ok())
        return call.Answer();
    if (handle == nullptr)
        return NoError;
    if (!call.In().handles.Dispose(handle)) {
        call.In().Misuse("DisposeHandle: not a live handle");
        return APIERR_BADID;
    }
    return NoError;
}

int64_t HandleSize(GSHandle handle) {
    ServiceCall call("HandleSize");
    if (!call.Ok() || handle == nullptr)
        return 0;
    const int64_t size = call.In().handles.Size(handle);
    if (size < 0) {
        call.In().Misuse("HandleSize: not a live handle");
        return 0;
    }
    return size;
}

GSErrCode ResizeHandle(GSHandle handle, int64_t newSize) {
    ServiceCall call("ResizeHandle");
    if (!call.Ok())
        return call.Answer();
    if (!call.In().handles.IsLive(handle)) {
        call.In().Misuse("ResizeHandle: not a live handle");
        return APIERR_BADID;
    }
    return call.In().handles.Resize(handle, newSize) ? NoError : APIERR_MEMFULL;
}

} // namespace

void FillMemoryServices(HostNamedServices& t) {
    t.NewHandle = &NewHandle;
    t.DisposeHandle = &DisposeHandle;
    t.HandleSize = &HandleSize;
    t.ResizeHandle = &ResizeHandle;
}

} // namespace hostsim
