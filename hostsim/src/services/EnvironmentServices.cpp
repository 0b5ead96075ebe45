// Environment: suspend-groups state, library list, own location and
// resources, main window, keep-in-memory.
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"
#include <cstring>

namespace hostsim {

namespace {

GSErrCode GetLibraries(HostInternals& in, GSHandle* out) {
    if (out == nullptr)
        return APIERR_BADPARS;
    const auto& list = in.project.libraryList;
    GSHandle h = in.handles.New(static_cast<int64_t>(list.size() * sizeof(API_LibraryInfo)),
                                "Environment GLIB");
    if (h == nullptr)
        return APIERR_MEMFULL;
    for (std::size_t i = 0; i < list.size(); ++i) {
        API_LibraryInfo info;
        std::memset(&info, 0, sizeof info);
        if (list[i].size() >= sizeof info.location) {
            in.handles.Dispose(h);
            return APIERR_GENERAL;
        }
        std::memcpy(info.location, list[i].c_str(), list[i].size());
        info.libraryType = 1;
        std::memcpy(*h + i * sizeof info, &info, sizeof info);
    }
    *out = h;
    return NoError;
}

GSErrCode AddLibrary(HostInternals& in, const char* path) {
    if (path == nullptr || *path == 0)
        return APIERR_BADPARS;
    std::string error;
    const std::string p = CFromBuffer(path, 4096);
    // The project's own library file stands in for the one beside the plug-in.
    const std::string& own = in.project.objectLibrary;
    const bool replaced = !own.empty() && NormalisePath(p) == in.self->DefaultLibraryPath();
    if (!in.project.ReadLibraryFile(p, true, &error, replaced ? own : std::string())) {
        in.journal.Log("library not added: " + error);
        return APIERR_GENERAL;
    }
    in.journal.Log("library added: " + NormalisePath(p) +
                   (replaced ? " (read from " + own + ")" : ""));
    return NoError;
}

// Folder 7, the temporary folder, is the only one the stand-in has.
GSErrCode SpecialFolder(HostInternals& in, API_SpecFolderPars* p) {
    if (p == nullptr)
        return APIERR_BADPARS;
    if (p->folderID != API_TemporaryFolderID) {
        in.journal.Log("Environment 'GSPF': no special folder " + std::to_string(p->folderID));
        return APIERR_BADID;
    }
    const std::string& path = in.tempFolder.Path();
    if (path.empty() || path.size() >= sizeof p->path)
        return APIERR_GENERAL;
    std::memcpy(p->path, path.c_str(), path.size() + 1);
    return NoError;
}

GSErrCode Environment(HostToken token, GSType code, void* par1, void*) {
    ServiceCall call("Environment", token, code);
    if (!call.Ok())
        return call.Answer();
    HostInternals& in = call.In();
    return Guarded([&]() -> GSErrCode {
        if (code == FourCC("ISSG")) {
            if (par1 == nullptr)
                return APIERR_BADPARS;
            *static_cast<bool*>(par1) = in.project.suspendGroups;
            return NoError;
        }
        if (code == FourCC("GLIB"))
            return GetLibraries(in, static_cast<GSHandle*>(par1));
        if (code == FourCC("GSTO"))
            return StoryInfo(in, par1);
        if (code == FourCC("ALIB"))
            return AddLibrary(in, static_cast<const char*>(par1));
        if (code == FourCC("GSPF"))
            return SpecialFolder(in, static_cast<API_SpecFolderPars*>(par1));
        in.journal.Log("Environment: unknown code " + CodeName(code));
        return APIERR_BADID;
    });
}

GSErrCode OwnLocation(HostToken token, char* buf, int32_t size) {
    ServiceCall call("OwnLocation", token);
    if (!call.Ok())
        return call.Answer();
    if (buf == nullptr || size <= 0)
        return APIERR_BADPARS;
    const std::string path = call.In().self->OwnLocation();
    if (path.empty())
        return APIERR_NOTMINE;
    if (path.size() + 1 > static_cast<std::size_t>(size)) {
        buf[0] = 0;
        return APIERR_BADPARS;
    }
    std::memcpy(buf, path.c_str(), path.size() + 1);
    return NoError;
}

const HostResourceModule* OwnResourceModule(HostToken token) {
    ServiceCall call("OwnResourceModule", token);
    if (!call.Ok())
        return nullptr;
    return call.In().resources.Module();
}

void* MainWindow(HostToken token) {
    ServiceCall call("MainWindow", token);
    if (!call.Ok())
        return nullptr;
    return &call.In().mainWindowCell;
}

GSErrCode KeepInMemory(HostToken token, bool keep) {
    ServiceCall call("KeepInMemory", token);
    if (!call.Ok())
        return call.Answer();
    call.In().journal.keepInMemory.push_back(keep);
    return NoError;
}

} // namespace

void FillEnvironmentServices(HostNamedServices& t) {
    t.Environment = &Environment;
    t.OwnLocation = &OwnLocation;
    t.OwnResourceModule = &OwnResourceModule;
    t.MainWindow = &MainWindow;
    t.KeepInMemory = &KeepInMemory;
}

} // namespace hostsim
