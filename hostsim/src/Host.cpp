/*
 * Runs a plug-in shared library under a simulated host. It loads the library and walks it through
 * export, import, environment check, registration and initialisation, then later calls its
 * free-data callback and closes it. All state lives in one HostInternals object owned by the Host,
 * and a process-wide pointer, returned by Active, marks the one live Host. Other methods drive the
 * plug-in's installed handlers for menus, element events, selection and modeless windows, replay
 * undo snapshots, load or check projects from JSON, and report answers, timing and handle
 * accounting.
 */
#include "hostsim/Host.h"

#include "GS/CharCode.h"
#include "Internals.h"
#include "PinnedLibraries.h"
#include "Services.h"
#include "Text.h"
#include "hostsim/LibraryFile.h"
#include "hostsim/ProjectJson.h"

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace hostsim {

namespace {

// Set by the constructor and cleared by the destructor; constructing a second Host while one
// exists throws.
Host* g_active = nullptr;

using GetExportedProc = GSErrCode (*)(AddOnEntryRecord*);
using SetImportedProc = GSErrCode (*)(const HostServiceTable*);

std::string Hex(GSErrCode code) {
    return CodeText(code);
}

} // namespace

void HostInternals::RecordChange(ChangeKind kind, const Element& e) {
    ElementChange c;
    // Each change is journalled, with a note of whether it happened inside a command.
    c.kind = kind;
    c.guid = e.guid;
    c.label = e.label;
    c.inCommand = InCommand();
    journal.elementChanges.push_back(c);
    // Inside a command the change also joins the latest undo step, which is how Undo reports how
    // many changes it reverses.
    if (InCommand() && !journal.undoSteps.empty())
        journal.undoSteps.back().changes.push_back(c);
    // Indexed by ChangeKind, so the order of these words must follow that enum's values.
    static const char* const Words[] = {"created", "changed", "deleted", "script run on"};
    std::string what = Words[static_cast<int>(kind)];
    std::string part;
    // Object elements get their library part's name appended when the part index resolves.
    if (e.type == API_ObjectID)
        if (const LibPart* p = project.FindPartByIndex(e.object.libInd))
            part = " (" + p->name + ")";
    journal.Log("element " + what + ": " + LabelOrGuid(e) + part +
                (c.inCommand ? "" : " [outside undo]"));
}

void HostInternals::Misuse(const std::string& what) {
    journal.misuse.push_back(what);
    journal.Log("misuse: " + what);
}

void HostInternals::AnswerFailed(int line, const std::string& what) {
    journal.answerFailures.push_back({line, what});
    journal.Log("script failure: " + what);
}

std::string HostInternals::Label(const API_Guid& guid) const {
    const Element* e = project.Find(guid);
    // Elements not in the project are named by their GUID text.
    return e ? LabelOrGuid(*e) : GuidToString(guid);
}

Host::Host() : in_(std::make_unique<HostInternals>()) {
    // A throw here runs no destructor, so the host that is already active keeps the pointer.
    if (g_active != nullptr)
        throw std::logic_error("only one stand-in host can be active at a time");
    g_active = this;
    in_->self = this;
    FillServiceTable(in_->plugin.table);
}

Host::~Host() {
    // Unloading first lets the free-data callback run while this host is still the active one.
    if (IsLoaded())
        UnloadPlugin();
    g_active = nullptr;
}

Host* Host::Active() {
    return g_active;
}

HostInternals& InternalsOf(Host& host) {
    return *host.in_;
}

GSErrCode Host::LoadPlugin(const std::string& path) {
    // Only one plug-in at a time; a second load fails without touching the first.
    if (in_->plugin.library != nullptr)
        return APIERR_GENERAL;
    in_->plugin.pluginPath = NormalisePath(path);
    in_->plugin.entry = AddOnEntryRecord{};
    in_->plugin.environment = API_EnvirParams{};
    // Every answer starts as a failure, so a load that stops early shows the steps it never
    // reached as failed.
    in_->plugin.exportAnswer = in_->plugin.importAnswer = in_->plugin.registerAnswer =
        in_->plugin.initializeAnswer = APIERR_GENERAL;
    in_->plugin.environmentAnswer = 0;

    std::filesystem::path rsrc(in_->plugin.pluginPath);
    // Resources come from a file next to the plug-in with the .rsrc extension. A missing file is
    // skipped; an unparsable one is noted as misuse.
    rsrc.replace_extension(".rsrc");
    std::string text, error;
    in_->resources.Clear();
    if (ReadTextFile(rsrc.string(), &text) && !in_->resources.Parse(text, &error))
        in_->Misuse("resource file unreadable: " + error);

    // RTLD_NOW resolves all symbols at load, so unresolved imports fail here rather than at a
    // later call.
    in_->plugin.library = dlopen(in_->plugin.pluginPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (in_->plugin.library == nullptr) {
        const char* e = dlerror();
        in_->journal.Log(std::string("cannot load plug-in: ") + (e ? e : "?"));
        return APIERR_GENERAL;
    }
    PinThreadLocalLibraries(in_->plugin.pluginPath);
    auto getExported =
        reinterpret_cast<GetExportedProc>(dlsym(in_->plugin.library, "GetExportedFuncAddrs"));
    auto setImported =
        reinterpret_cast<SetImportedProc>(dlsym(in_->plugin.library, "SetImportedFuncAddrs"));
    // Closes the library and resets the phase. An error answer from the export, import,
    // registration or initialisation step is returned directly instead, leaving the library
    // loaded.
    auto fail = [this](const std::string& why) {
        in_->journal.Log(why);
        dlclose(in_->plugin.library);
        in_->plugin.library = nullptr;
        in_->plugin.phase = PluginPhase::None;
        return APIERR_GENERAL;
    };
    if (getExported == nullptr || setImported == nullptr)
        return fail("plug-in lacks GetExportedFuncAddrs or SetImportedFuncAddrs");
    in_->plugin.phase = PluginPhase::Loading;
    // Read after the phase becomes Loading and before the plug-in's first call; the error text is
    // not collected.
    ReadDefaultLibrary(nullptr);

    in_->plugin.exportAnswer = getExported(&in_->plugin.entry);
    in_->journal.Log("GetExportedFuncAddrs: " + Hex(in_->plugin.exportAnswer) + ", version word " +
                     Hex(static_cast<GSErrCode>(in_->plugin.entry.versionWord)) + ", value " +
                     std::to_string(in_->plugin.entry.hostValue));
    if (in_->plugin.exportAnswer != NoError)
        return in_->plugin.exportAnswer;
    in_->plugin.importAnswer = setImported(&in_->plugin.table);
    in_->journal.Log("SetImportedFuncAddrs: " + Hex(in_->plugin.importAnswer));
    if (in_->plugin.importAnswer != NoError)
        return in_->plugin.importAnswer;
    const AddOnEntryRecord& e = in_->plugin.entry;
    // The next steps call the first three callbacks without a null check, so all of them must be
    // present.
    if (!e.checkEnvironment || !e.registerInterface || !e.initialize || !e.freeData)
        return fail("entry record lacks a callback");

    in_->plugin.environment.applicationID = in_->plugin.applicationId;
    in_->plugin.environment.version = in_->plugin.hostVersion;
    in_->plugin.environmentAnswer = e.checkEnvironment(&in_->plugin.environment);
    // The name and description buffers are read at fixed lengths of 256 and 512 UTF-16 units.
    in_->journal.Log(
        "environment check: kind " + std::to_string(in_->plugin.environmentAnswer) + ", name \"" +
        GS::ConvertToUtf8(U16FromBuffer(in_->plugin.environment.addOnName, 256)) +
        "\", description \"" +
        GS::ConvertToUtf8(U16FromBuffer(in_->plugin.environment.addOnDescription, 512)) + "\"");
    // An answer of 0 means the plug-in declines registration; any other value continues.
    if (in_->plugin.environmentAnswer == 0)
        return fail("plug-in asked not to be registered");

    in_->plugin.registerAnswer = e.registerInterface();
    in_->journal.Log("register interface: " + Hex(in_->plugin.registerAnswer));
    // The phase is Initialised before initialize runs, and initialize runs even when registration
    // failed. The registration error then wins the return value.
    in_->plugin.phase = PluginPhase::Initialised;
    in_->plugin.initializeAnswer = e.initialize(in_->Token());
    in_->journal.Log("initialise: " + Hex(in_->plugin.initializeAnswer));
    if (in_->plugin.registerAnswer != NoError)
        return in_->plugin.registerAnswer;
    return in_->plugin.initializeAnswer;
}

std::string Host::UnloadPlugin() {
    if (in_->plugin.library != nullptr) {
        // The phase shows Freeing while the callback runs, and freeData is optional here.
        in_->plugin.phase = PluginPhase::Freeing;
        in_->plugin.freeDataAnswer =
            in_->plugin.entry.freeData ? in_->plugin.entry.freeData() : NoError;
        in_->journal.Log("free data: " + Hex(in_->plugin.freeDataAnswer));
        for (const auto& m : in_->journal.modelessWindows)
            if (m.registered)
                in_->Misuse("modeless window " + std::to_string(m.refId) +
                            " still registered after free data");
        // A palette left now would send its events into unloaded code.
        for (const auto& w : in_->windows.palettes)
            in_->Misuse("palette " + std::to_string(w->dialId) + " still alive after free data");
        // Palettes are dropped after their misuse is noted, before the library is closed.
        in_->windows.palettes.clear();
        dlclose(in_->plugin.library);
        in_->plugin.library = nullptr;
        in_->plugin.phase = PluginPhase::None;
        // The installed handlers point into the closed library, so all of them are cleared.
        in_->installed.menuHandlers.clear();
        in_->installed.elementHandler = nullptr;
        in_->installed.selectionHandler = nullptr;
        in_->installed.modelessProcs.clear();
    }
    // The leak report is returned even when no plug-in was loaded.
    return LeakReport();
}

bool Host::IsLoaded() const {
    return in_->plugin.library != nullptr;
}
std::string Host::PluginPath() const {
    return in_->plugin.pluginPath;
}
std::string Host::PluginFolder() const {
    return std::filesystem::path(in_->plugin.pluginPath).parent_path().string();
}

const AddOnEntryRecord& Host::EntryRecord() const {
    return in_->plugin.entry;
}
GSErrCode Host::ExportAnswer() const {
    return in_->plugin.exportAnswer;
}
GSErrCode Host::ImportAnswer() const {
    return in_->plugin.importAnswer;
}
int32_t Host::EnvironmentAnswer() const {
    return in_->plugin.environmentAnswer;
}
const API_EnvirParams& Host::EnvironmentRecord() const {
    return in_->plugin.environment;
}
GSErrCode Host::RegisterAnswer() const {
    return in_->plugin.registerAnswer;
}
GSErrCode Host::InitializeAnswer() const {
    return in_->plugin.initializeAnswer;
}
GSErrCode Host::FreeDataAnswer() const {
    return in_->plugin.freeDataAnswer;
}
HostToken Host::Token() const {
    // The token is the address of a cell inside this host's plug-in state.
    return &in_->plugin.tokenCell;
}
const HostServiceTable& Host::Table() const {
    return in_->plugin.table;
}

void Host::SetApplication(int32_t applicationId, int32_t version) {
    in_->plugin.applicationId = applicationId;
    in_->plugin.hostVersion = version;
}

Project& Host::project() {
    return in_->project;
}
const Project& Host::project() const {
    return in_->project;
}
Journal& Host::journal() {
    return in_->journal;
}
const Journal& Host::journal() const {
    return in_->journal;
}
Faults& Host::faults() {
    return in_->faults;
}
Script& Host::script() {
    return in_->script;
}

void Host::ResetProject() {
    in_->project.Clear();
    in_->journal.ClearEvents();
    in_->script.Clear();
    in_->faults.Clear();
    // The undo snapshots and their step indices belong to the old project and are dropped
    // together.
    in_->undo.snapshots.clear();
    in_->undo.stepOf.clear();
    in_->events.deleted.clear();
    in_->views.zoomsBefore.clear();
    in_->views.pictures.clear();
    in_->views.current3DBody.reset();
    // Input state goes back to its idle values: -1 for no open process or point input, and 0 for
    // no cancel check.
    in_->input.openProcess = -1;
    in_->input.cancelAtCheck = 0;
    in_->input.activePointInput = -1;
    // Reads the default library again after the reset; its result and error are ignored.
    ReadDefaultLibrary(nullptr);
}

bool Host::LoadProject(const std::string& jsonPath, std::string* error) {
    std::string text;
    if (!ReadTextFile(jsonPath, &text)) {
        if (error)
            *error = "cannot read " + jsonPath;
        return false;
    }
    // The parser gets the plug-in's folder as its base when a plug-in is loaded, otherwise the
    // JSON file's folder.
    std::string base = IsLoaded()
                           ? PluginFolder()
                           : std::filesystem::path(NormalisePath(jsonPath)).parent_path().string();
    // Misuse is the plug-in's, not the project's: what loading noted stays.
    std::vector<std::string> misuse = in_->journal.misuse;
    const bool ok = ParseProjectJson(text, *this, base, error, jsonPath);
    misuse.insert(misuse.end(), in_->journal.misuse.begin(), in_->journal.misuse.end());
    in_->journal.misuse = std::move(misuse);
    return ok;
}

bool Host::CheckProject(const std::string& pluginPath, const std::string& jsonPath,
                        std::string* error) {
    if (IsLoaded())
        return LoadProject(jsonPath, error);
    std::string text;
    if (!ReadTextFile(jsonPath, &text)) {
        if (error)
            *error = "cannot read " + jsonPath;
        return false;
    }
    // The plug-in path is swapped in only for the default library read and the parse, then
    // restored on every exit, including exceptions. The project is cleared and keeps whatever the
    // parse produced.
    const std::string kept = in_->plugin.pluginPath;
    in_->plugin.pluginPath = NormalisePath(pluginPath);
    in_->project.Clear();
    ReadDefaultLibrary(nullptr);
    bool ok = false;
    try {
        ok = ParseProjectJson(text, *this, PluginFolder(), error);
    } catch (...) {
        in_->plugin.pluginPath = kept;
        throw;
    }
    in_->plugin.pluginPath = kept;
    return ok;
}

void Host::LoadCheckedProject(Project checked) {
    // Misuse is saved around ResetProject and put back once the checked project has replaced the
    // current one.
    std::vector<std::string> misuse = in_->journal.misuse;
    ResetProject();
    in_->project = std::move(checked);
    in_->journal.misuse = std::move(misuse);
}

std::string Host::ProjectJson() const {
    return WriteProjectJson(in_->project);
}

void Host::SetOwnLocation(const std::string& path) {
    in_->plugin.ownLocationOverride = path;
}

std::string Host::OwnLocation() const {
    return in_->plugin.ownLocationOverride.empty() ? in_->plugin.pluginPath
                                                   : in_->plugin.ownLocationOverride;
}

std::string Host::DefaultLibraryPath(std::string* error) const {
    if (in_->plugin.pluginPath.empty()) {
        if (error)
            *error = "no plug-in loaded";
        return {};
    }
    return FindLibraryFile(std::filesystem::path(in_->plugin.pluginPath).parent_path().string(),
                           error);
}

bool Host::ReadDefaultLibrary(std::string* error) {
    const std::string path = DefaultLibraryPath(error);
    if (path.empty())
        return false;
    return in_->project.ReadLibraryFile(path, false, error, in_->project.objectLibrary);
}

void Host::SetResources(const std::string& rsrcJsonText) {
    in_->resources.Parse(rsrcJsonText, nullptr);
}

GSErrCode Host::InvokeMenu(int32_t menuResId, int32_t itemIndex) {
    auto it = in_->installed.menuHandlers.find(menuResId);
    in_->journal.Log("menu " + std::to_string(menuResId) + " item " + std::to_string(itemIndex));
    // A missing or null handler answers BADID after the menu call is journalled.
    if (it == in_->installed.menuHandlers.end() || it->second == nullptr) {
        in_->journal.Log("  no handler installed");
        return APIERR_BADID;
    }
    // The handler gets the menu id and item index exactly as passed.
    API_MenuParams params{menuResId, itemIndex};
    const GSErrCode answer = it->second(&params);
    in_->journal.Log("  menu handler answered " + Hex(answer));
    return answer;
}

GSErrCode Host::SendElementEvent(int32_t code, const API_Guid& guid) {
    const Element* e = std::as_const(in_->project).Find(guid);
    // A GUID no longer in the project is searched among deleted elements, so events about deleted
    // elements can still describe them.
    if (e == nullptr)
        for (const auto& d : in_->events.deleted)
            if (d.guid == guid)
                e = &d;
    if (e == nullptr)
        return APIERR_BADID;
    // Copied before any handler runs, so the state passed as before cannot change under the
    // handler.
    const Element before = *e;
    return SendElementEvent(code, guid, before, in_->project.FindUserData(guid));
}

GSErrCode Host::SendElementEvent(int32_t code, const API_Guid& guid, const Element& before,
                                 const UserData* userDataBefore) {
    API_NotifyElementType n{};
    n.notifID = code;
    n.guid = guid;
    n.typeID = before.type;
    in_->journal.Log("element event " + std::to_string(code) + " on " + LabelOrGuid(before));
    // Without a handler nothing is recorded and GENERAL is answered.
    if (in_->installed.elementHandler == nullptr)
        return APIERR_GENERAL;
    Notification note;
    note.guid = guid;
    note.before = before;
    note.hadUserData = userDataBefore != nullptr;
    if (userDataBefore != nullptr)
        note.userDataBefore = *userDataBefore;
    // The notification stays on the stack only for the handler's call and is popped on both return
    // and exception.
    in_->events.notifications.push_back(std::move(note));
    GSErrCode answer = APIERR_GENERAL;
    try {
        answer = in_->installed.elementHandler(&n);
    } catch (...) {
        in_->events.notifications.pop_back();
        throw;
    }
    in_->events.notifications.pop_back();
    in_->journal.Log("  element-event handler answered " + Hex(answer));
    return answer;
}

GSErrCode Host::Select(const std::vector<API_Guid>& guids) {
    in_->project.Select(guids);
    return ChangeSelection();
}

GSErrCode Host::ChangeSelection() {
    API_Neig neig{};
    if (!in_->project.CurrentSelection().empty()) {
        // The neighbour record names the last selected element and, when it is found, its type; an
        // empty selection sends a zeroed record.
        neig.guid = in_->project.CurrentSelection().back();
        if (const Element* e = std::as_const(in_->project).Find(neig.guid))
            neig.neigID = static_cast<int32_t>(e->type);
    }
    in_->journal.Log("selection changed: " +
                     std::to_string(in_->project.CurrentSelection().size()) + " selected");
    // Unlike element events, a missing selection handler is not an error.
    if (in_->installed.selectionHandler == nullptr)
        return NoError;
    const GSErrCode answer = in_->installed.selectionHandler(&neig);
    in_->journal.Log("  selection-change handler answered " + Hex(answer));
    return answer;
}

GSErrCode Host::SendModelessMessage(int32_t refId, int32_t message, int64_t param) {
    auto it = in_->installed.modelessProcs.find(refId);
    // A refId without an installed procedure answers BADID and is not journalled.
    if (it == in_->installed.modelessProcs.end() || it->second == nullptr)
        return APIERR_BADID;
    in_->journal.Log("modeless window " + std::to_string(refId) + " message " +
                     std::to_string(message));
    // Message 7 asks whether the window is visible: without a byte of the
    // caller's, the host gives its own and journals the answer.
    if (message == 7 && param == 0) {
        // The window procedure writes into this byte through the address passed as the parameter.
        char visible = 0;
        const GSErrCode err =
            it->second(refId, message, static_cast<int64_t>(reinterpret_cast<intptr_t>(&visible)));
        in_->journal.Log("modeless window " + std::to_string(refId) + " answered visible " +
                         std::to_string(static_cast<int>(visible)) + ", " + Hex(err));
        return err;
    }
    const GSErrCode answer = it->second(refId, message, param);
    in_->journal.Log("  modeless window " + std::to_string(refId) + " answered " + Hex(answer));
    return answer;
}

GSErrCode Host::Undo() {
    // Refused during a command or with nothing to undo. snapshots and stepOf are parallel stacks,
    // popped together.
    if (in_->InCommand() || in_->undo.snapshots.empty())
        return APIERR_GENERAL;
    // stepOf gives the index, in the journal's undo steps, of the step the last snapshot undoes.
    const std::size_t step = in_->undo.stepOf.back();
    in_->project.RestoreModel(std::move(in_->undo.snapshots.back()));
    in_->undo.snapshots.pop_back();
    in_->undo.stepOf.pop_back();
    // The step stays in the journal, marked undone, so its changes remain readable.
    UndoStep& s = in_->journal.undoSteps[step];
    s.undone = true;
    in_->journal.Log("undo: \"" + s.name + "\" (" + std::to_string(s.changes.size()) + " changes)");
    return NoError;
}

int64_t Host::ClockMs() const {
    return in_->time.clockMs;
}

int64_t Host::LiveHandles() const {
    return in_->handles.Live();
}
int64_t Host::LiveMemos() const {
    return in_->handles.LiveMemos();
}
int64_t Host::LiveHandleBytes() const {
    return in_->handles.LiveBytes();
}
int64_t Host::PeakHandleBytes() const {
    return in_->handles.PeakBytes();
}
void Host::TimeServices(bool on) {
    in_->time.timing = on;
}
int64_t Host::ServiceNanos() const {
    return in_->time.serviceNanos;
}
int64_t Host::ServiceCalls() const {
    return in_->time.serviceCalls;
}
void Host::SampleCpu(bool on) {
    HostTime& time = in_->time;
    // Turning sampling on again keeps the running sampler. Turning it off folds its counts into
    // cpuSamplesBefore, so totals survive restarts.
    if (on && time.cpuSampler == nullptr) {
        time.cpuSampler = std::make_unique<CpuSampler>(time.serviceDepth);
    } else if (!on && time.cpuSampler != nullptr) {
        const CpuSamples taken = time.cpuSampler->Samples();
        time.cpuSampler.reset();
        time.cpuSamplesBefore.host += taken.host;
        time.cpuSamplesBefore.plugin += taken.plugin;
    }
}
CpuSamples Host::SampledCpu() const {
    const HostTime& time = in_->time;
    // Totals are the folded counts plus those of a sampler still running.
    CpuSamples samples = time.cpuSamplesBefore;
    if (time.cpuSampler != nullptr) {
        const CpuSamples taken = time.cpuSampler->Samples();
        samples.host += taken.host;
        samples.plugin += taken.plugin;
    }
    return samples;
}
void Host::ResetHandlePeak() {
    in_->handles.ResetPeak();
}
std::string Host::LeakReport() const {
    return in_->handles.Report();
}

std::string Host::TempFolderPath() {
    return in_->views.tempFolder.Path();
}

const std::vector<std::string>& Host::Pictures() const {
    return in_->views.pictures;
}

void Host::SetFileFolder(const std::string& folder) {
    in_->views.fileFolder = folder;
}

std::string Host::ScenarioFilePath(const std::string& path) const {
    const std::filesystem::path p(path);
    // Absolute paths and an unset folder pass through unchanged; otherwise folder /a with path
    // b.txt gives /a/b.txt.
    if (in_->views.fileFolder.empty() || p.is_absolute())
        return path;
    return (std::filesystem::path(in_->views.fileFolder) / p).string();
}

void Host::SetPictureCopyFolder(const std::string& folder) {
    in_->views.pictureCopyFolder = folder;
}

} // namespace hostsim
