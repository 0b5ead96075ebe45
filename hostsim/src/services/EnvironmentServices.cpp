// Environment: suspend-groups state, library list, own location and
// resources, main window, keep-in-memory, the stories ('GSTO').
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"

#include <algorithm>
#include <cstring>

namespace hostsim {

namespace {

// Builds one handle holding an API_LibraryInfo for each entry of the project's library list, in
// list order. *out is set only on success, so on any failure the caller's pointer stays as it was.
GSErrCode GetLibraries(HostInternals& in, GSHandle* out) {
    if (out == nullptr)
        return APIERR_BADPARS;
    const auto& list = in.project.libraryList;
    // The handle is sized for all entries at once: a list of 3 paths gets a handle of 3 *
    // sizeof(API_LibraryInfo) bytes.
    GSHandle h = in.handles.New(static_cast<int64_t>(list.size() * sizeof(API_LibraryInfo)),
                                "Environment GLIB");
    if (h == nullptr)
        return APIERR_MEMFULL;
    for (std::size_t i = 0; i < list.size(); ++i) {
        API_LibraryInfo info;
        // Zeroing first means the trailing zero bytes terminate location, because the copy below
        // never writes a terminator.
        std::memset(&info, 0, sizeof info);
        // A path needs at least one spare byte for that terminator. A path as long as the location
        // buffer is refused, and the partly filled handle is disposed.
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

// Loads a library file into the project and logs the outcome. The caller gets only APIERR_GENERAL
// on failure; ReadLibraryFile's error text goes to the journal alone.
GSErrCode AddLibrary(HostInternals& in, const char* path) {
    if (path == nullptr || *path == 0)
        return APIERR_BADPARS;
    std::string error;
    const std::string p = CFromBuffer(path, 4096);
    // The project's own library file stands in for the one beside the plug-in.
    const std::string& own = in.project.objectLibrary;
    // The substitution applies only when the project names its own library file and the normalised
    // request equals the default library path. Otherwise an empty string is passed and the
    // requested file itself is read.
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
    // Any other folder ID is logged and refused with APIERR_BADID.
    if (p->folderID != API_TemporaryFolderID) {
        in.journal.Log("Environment 'GSPF': no special folder " + std::to_string(p->folderID));
        return APIERR_BADID;
    }
    const std::string& path = in.views.tempFolder.Path();
    // An empty temporary path, or one that leaves no byte in p->path for the terminator, gives
    // APIERR_GENERAL.
    if (path.empty() || path.size() >= sizeof p->path)
        return APIERR_GENERAL;
    // Copies size + 1 bytes so that the terminator from c_str comes along.
    std::memcpy(p->path, path.c_str(), path.size() + 1);
    return NoError;
}

GSErrCode SuspendGroups(HostInternals& in, bool* on) {
    if (on == nullptr)
        return APIERR_BADPARS;
    *on = in.project.suspendGroups;
    return NoError;
}

// 'GSTO': the first, last and current story.
GSErrCode StoryInfo(HostInternals& in, void* par1) {
    if (par1 == nullptr)
        return APIERR_BADPARS;
    const auto& stories = in.project.stories;
    // With no stories there is no range to report, and par1 is left untouched.
    if (stories.empty())
        return APIERR_GENERAL;
    API_StoryInfo info{};
    // Seeding from the first story lets the scan work in any list order: indices {2, -1, 0} give
    // first -1 and last 2.
    info.firstStory = stories.front().index;
    info.lastStory = stories.front().index;
    for (const Story& s : stories) {
        info.firstStory = std::min(info.firstStory, s.index);
        info.lastStory = std::max(info.lastStory, s.index);
    }
    // The current story is copied as the project holds it, without checking that it lies within
    // the range.
    info.actStory = in.project.currentStory;
    *static_cast<API_StoryInfo*>(par1) = info;
    return NoError;
}

const CodeTable& EnvironmentCodes() {
    // Built once, on first use. Each four-character code maps to a lambda that casts par1 and par2
    // to the types its handler takes.
    static const CodeTable codes = {
        {"ISSG", [](HostInternals& in, void* p,
                    void*) { return SuspendGroups(in, static_cast<bool*>(p)); }},
        {"GLIB", [](HostInternals& in, void* p,
                    void*) { return GetLibraries(in, static_cast<GSHandle*>(p)); }},
        {"ALIB", [](HostInternals& in, void* p,
                    void*) { return AddLibrary(in, static_cast<const char*>(p)); }},
        {"GSPF", [](HostInternals& in, void* p,
                    void*) { return SpecialFolder(in, static_cast<API_SpecFolderPars*>(p)); }},
        {"GSTO", [](HostInternals& in, void* p, void*) { return StoryInfo(in, p); }},
    };
    return codes;
}

GSErrCode Environment(HostToken token, GSType code, void* par1, void* par2) {
    return DispatchCode<&HostNamedServices::Environment>(EnvironmentCodes(), token, code, par1,
                                                         par2);
}

GSErrCode OwnLocation(HostToken token, char* buf, int32_t size) {
    return Serve<&HostNamedServices::OwnLocation>(token, [&](HostInternals& in) -> GSErrCode {
        // The size must cover the path length plus one: a 10-character path needs a size of 11.
        if (buf == nullptr || size <= 0)
            return APIERR_BADPARS;
        const std::string path = in.self->OwnLocation();
        // An empty own location is answered with APIERR_NOTMINE rather than an empty string.
        if (path.empty())
            return APIERR_NOTMINE;
        if (path.size() + 1 > static_cast<std::size_t>(size)) {
            // A buffer that is too small is left holding an empty string before the error is
            // returned.
            buf[0] = 0;
            return APIERR_BADPARS;
        }
        std::memcpy(buf, path.c_str(), path.size() + 1);
        return NoError;
    });
}

const HostResourceModule* OwnResourceModule(HostToken token) {
    // failed is the value ServeValue hands back when the call is not served. Otherwise the result
    // is the resources' module.
    const HostResourceModule* failed = nullptr;
    return ServeValue<&HostNamedServices::OwnResourceModule>(
        token, failed, [&](HostInternals& in) { return in.resources.Module(); });
}

void* MainWindow(HostToken token) {
    void* failed = nullptr;
    // Answers with the address of a cell in the plug-in state, so every served call gets the same
    // pointer while that state lives.
    return ServeValue<&HostNamedServices::MainWindow>(
        token, failed, [&](HostInternals& in) -> void* { return &in.plugin.mainWindowCell; });
}

GSErrCode KeepInMemory(HostToken token, bool keep) {
    return Serve<&HostNamedServices::KeepInMemory>(token, [&](HostInternals& in) -> GSErrCode {
        // Each request is appended, so the journal holds the whole sequence of keep-in-memory
        // calls, not just the latest one.
        in.journal.keepInMemory.push_back(keep);
        return NoError;
    });
}

} // namespace

// The Environment code list is written out by hand here and has to match the keys of
// EnvironmentCodes. The Goodies and Interface rows instead derive their lists with CodesOf.
ServiceRows EnvironmentServices() {
    return {
        Row<&HostNamedServices::Environment, &Environment>(
            "Environment", {"ISSG", "GLIB", "ALIB", "GSPF", "GSTO"}),
        Row<&HostNamedServices::OwnLocation, &OwnLocation>("OwnLocation"),
        Row<&HostNamedServices::OwnResourceModule, &OwnResourceModule>("OwnResourceModule"),
        Row<&HostNamedServices::MainWindow, &MainWindow>("MainWindow"),
        Row<&HostNamedServices::KeepInMemory, &KeepInMemory>("KeepInMemory"),
    };
}

} // namespace hostsim
