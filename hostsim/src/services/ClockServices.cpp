// Host clock: waits advance the host's time at once instead of sleeping.
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"

namespace hostsim {

namespace {

GSErrCode Clock(HostToken token, GSType code, void* par) {
    return Serve("Clock", token, code, [&](HostInternals& in) -> GSErrCode {
        if (code == FourCC("WAIT")) {
            const auto* ms = static_cast<const int32_t*>(par);
            if (ms == nullptr || *ms < 0)
                return APIERR_BADPARS;
            in.clockMs += *ms;
            in.journal.Log("waited " + std::to_string(*ms) + " ms");
            return NoError;
        }
        if (code == FourCC("TIME")) {
            if (par == nullptr)
                return APIERR_BADPARS;
            *static_cast<int64_t*>(par) = in.clockMs;
            return NoError;
        }
        in.journal.Log("Clock: unknown code " + CodeName(code));
        return APIERR_BADID;
    });
}

} // namespace

ServiceRows ClockServices() {
    return {
        Row<&HostNamedServices::Clock, &Clock>("Clock", {"WAIT", "TIME"}),
    };
}

} // namespace hostsim
