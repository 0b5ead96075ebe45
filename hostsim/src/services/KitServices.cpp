// Dialog kit and shell calls that reach the host.
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"

namespace hostsim {

namespace {

void DGResetDialogRectangles() {
    ServiceCall call("DGResetDialogRectangles");
    if (!call.Ok())
        return;
    ++call.In().journal.resetDialogRectangles;
    call.In().journal.Log("dialog rectangles reset");
}

GSErrCode DGShowModeless(int32_t refId, int32_t showFlags) {
    ServiceCall call("DGShowModeless");
    if (!call.Ok())
        return call.Answer();
    HostInternals& in = call.In();
    for (auto& m : in.journal.modelessWindows)
        if (m.refId == refId && m.registered) {
            m.shown = true;
            m.lastShowFlags = showFlags;
            in.journal.Log("modeless window " + std::to_string(refId) + " shown, flags " +
                           std::to_string(showFlags));
            return NoError;
        }
    return APIERR_BADID;
}

int64_t ShellOpen(void*, const char* verb, const char* path, const char* params, const char* dir,
                  int32_t show) {
    ServiceCall call("ShellOpen");
    if (!call.Ok())
        return call.Answer();
    ShellOpenRecord r;
    r.verb = CFromBuffer(verb, 4096);
    r.path = CFromBuffer(path, 4096);
    r.params = CFromBuffer(params, 4096);
    r.dir = CFromBuffer(dir, 4096);
    r.show = show;
    call.In().journal.shellOpens.push_back(r);
    call.In().journal.Log("shell " + r.verb + " \"" + r.path + "\"");
    return 42; // above 32: done
}

} // namespace

void FillKitServices(HostNamedServices& t) {
    t.DGResetDialogRectangles = &DGResetDialogRectangles;
    t.DGShowModeless = &DGShowModeless;
    t.ShellOpen = &ShellOpen;
}

} // namespace hostsim
