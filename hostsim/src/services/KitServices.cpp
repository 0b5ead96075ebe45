// Dialog kit and shell calls that reach the host.
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"

namespace hostsim {

namespace {

// Always succeeds: each call adds one to the journal's reset counter and logs it, with no token
// and no other checks.
void DGResetDialogRectangles() {
    ServeUntokened<&HostNamedServices::DGResetDialogRectangles>(
        [&](HostInternals& in) -> GSErrCode {
            ++in.journal.resetDialogRectangles;
            in.journal.Log("dialog rectangles reset");
            return NoError;
        });
}

// Only a window that is already registered can be shown. An unregistered or unknown refId gives
// APIERR_BADID and changes nothing.
GSErrCode DGShowModeless(int32_t refId, int32_t showFlags) {
    return ServeUntokened<&HostNamedServices::DGShowModeless>([&](HostInternals& in) -> GSErrCode {
        // The first registered entry with a matching refId wins. Later entries with the same refId
        // are never touched.
        for (auto& m : in.journal.modelessWindows)
            if (m.refId == refId && m.registered) {
                m.shown = true;
                m.lastShowFlags = showFlags;
                in.journal.Log("modeless window " + std::to_string(refId) + " shown, flags " +
                               std::to_string(showFlags));
                return NoError;
            }
        return APIERR_BADID;
    });
}

// The first pointer argument is ignored. Every call is recorded in the journal's shellOpens list,
// whatever verb or path it carries.
int64_t ShellOpen(void*, const char* verb, const char* path, const char* params, const char* dir,
                  int32_t show) {
    return ServeUntokened<&HostNamedServices::ShellOpen>([&](HostInternals& in) -> GSErrCode {
        ShellOpenRecord r;
        // Each string is read through CFromBuffer with a cap of 4096 characters, so a longer
        // argument is stored cut short.
        r.verb = CFromBuffer(verb, 4096);
        r.path = CFromBuffer(path, 4096);
        r.params = CFromBuffer(params, 4096);
        r.dir = CFromBuffer(dir, 4096);
        r.show = show;
        in.journal.shellOpens.push_back(r);
        in.journal.Log("shell " + r.verb + " \"" + r.path + "\"");
        // The same success value is returned for every call, because nothing here can fail once
        // the record has been stored.
        return 42; // above 32: done
    });
}

} // namespace

// Binds each named service slot to the local function that serves it, under the name used to look
// it up.
ServiceRows KitServices() {
    return {
        Row<&HostNamedServices::DGResetDialogRectangles, &DGResetDialogRectangles>(
            "DGResetDialogRectangles"),
        Row<&HostNamedServices::DGShowModeless, &DGShowModeless>("DGShowModeless"),
        Row<&HostNamedServices::ShellOpen, &ShellOpen>("ShellOpen"),
    };
}

} // namespace hostsim
