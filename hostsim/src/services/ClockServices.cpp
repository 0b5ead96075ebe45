// Host clock: waits advance the host's time at once instead of sleeping.
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"

namespace hostsim {

namespace {

GSErrCode Wait(HostInternals& in, const int32_t* ms) {
    // A null or negative wait is refused. A zero wait is accepted and logged.
    if (ms == nullptr || *ms < 0)
        return APIERR_BADPARS;
    // Clock time moves only here; Time reads it without advancing it.
    in.time.clockMs += *ms;
    in.journal.Log("waited " + std::to_string(*ms) + " ms");
    return NoError;
}

GSErrCode Time(HostInternals& in, int64_t* ms) {
    if (ms == nullptr)
        return APIERR_BADPARS;
    *ms = in.time.clockMs;
    return NoError;
}

const CodeTable& ClockCodes() {
    // Each lambda casts the untyped parameter to the type its code needs, and the second parameter
    // is unused.
    static const CodeTable codes = {
        {"WAIT", [](HostInternals& in, void* p,
                    void*) { return Wait(in, static_cast<const int32_t*>(p)); }},
        {"TIME",
         [](HostInternals& in, void* p, void*) { return Time(in, static_cast<int64_t*>(p)); }},
    };
    return codes;
}

GSErrCode Clock(HostToken token, GSType code, void* par) {
    // Clock takes a single parameter, so nullptr is passed as the second.
    return DispatchCode<&HostNamedServices::Clock>(ClockCodes(), token, code, par, nullptr);
}

} // namespace

ServiceRows ClockServices() {
    return {
        Row<&HostNamedServices::Clock, &Clock>("Clock", CodesOf(ClockCodes())),
    };
}

} // namespace hostsim
