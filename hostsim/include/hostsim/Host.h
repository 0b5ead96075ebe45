// The headless stand-in host: loads a plug-in through its two exports, hands
// it the service table, keeps the project and drives the plug-in's handlers.
// One Host is active at a time (the service table reaches it through a
// process-wide pointer).
#pragma once

#include "acapi/HostServices.h"
#include "hostsim/Faults.h"
#include "hostsim/Journal.h"
#include "hostsim/Project.h"
#include "hostsim/Script.h"
#include "hostsim/ThreadCpuClock.h"

#include <memory>
#include <string>
#include <vector>

namespace hostsim {

struct HostInternals;

class Host {
  public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The host the service table calls into (null when none).
    static Host* Active();

    // dlopen, GetExportedFuncAddrs -> entry record, SetImportedFuncAddrs,
    // environment check, register interface, initialise(token). Reads the
    // plug-in's resource file (same name, ".rsrc") first. Answers the first
    // failing step's code (APIERR_GENERAL when the file or an export is
    // missing, or the environment check answers 0); the answers are kept.
    GSErrCode LoadPlugin(const std::string& path);
    // Free data, dlclose. Answers the leak report: "" when every handle and
    // memo the plug-in got was given back.
    std::string UnloadPlugin();
    bool IsLoaded() const;
    std::string PluginPath() const; // normalised
    std::string PluginFolder() const;

    const AddOnEntryRecord& EntryRecord() const;
    GSErrCode ExportAnswer() const;    // GetExportedFuncAddrs
    GSErrCode ImportAnswer() const;    // SetImportedFuncAddrs
    int32_t EnvironmentAnswer() const; // the add-on kind (2 expected)
    const API_EnvirParams& EnvironmentRecord() const;
    GSErrCode RegisterAnswer() const;
    GSErrCode InitializeAnswer() const;
    GSErrCode FreeDataAnswer() const;
    HostToken Token() const;
    // The table handed to the plug-in (24 layout).
    const HostServiceTable& Table() const;

    // The environment record's first field and version (default 1, 24).
    void SetApplication(int32_t applicationId, int32_t version);

    Project& project();
    const Project& project() const;
    Journal& journal();
    const Journal& journal() const;
    Faults& faults();
    Script& script();

    // A fresh project (one layer, one story, nothing loaded) and an empty
    // journal of events, script and faults; the plug-in stays loaded with its
    // registrations. Handle accounting is kept.
    void ResetProject();
    // Reads a project file (JSON, see the README) into a fresh project;
    // library paths in it are relative to the plug-in's folder (or to the
    // project file's folder when no plug-in is loaded). Misuse noted so far
    // is kept.
    bool LoadProject(const std::string& jsonPath, std::string* error);
    std::string ProjectJson() const;
    // Reads a project file as LoadProject would with the plug-in at pluginPath
    // loaded (its library beside it, paths from its folder), without loading
    // it: to check a project before a run. Replaces this host's project.
    bool CheckProject(const std::string& pluginPath, const std::string& jsonPath,
                      std::string* error);
    // Loads a project another host read with CheckProject (taken from its
    // project()), as LoadProject would load the same file with that plug-in:
    // the file is read once for the check and the load. Misuse noted so far
    // is kept.
    void LoadCheckedProject(Project checked);

    // The path OwnLocation answers: the plug-in's real path unless set here
    // ("" restores the default).
    void SetOwnLocation(const std::string& path);
    std::string OwnLocation() const;
    // The object library file beside the plug-in: the one ".lcf" file in its
    // folder ("" when there is none or more than one; error says which). The
    // project's own file, when it names one, is read in its place.
    std::string DefaultLibraryPath(std::string* error = nullptr) const;
    // Reads the default library file into the project's parts (not into the
    // library list); loading the plug-in and resetting the project call it.
    bool ReadDefaultLibrary(std::string* error);

    // The plug-in's resource strings and ids.
    void SetResources(const std::string& rsrcJsonText); // replaces what was read

    // --- Driving the plug-in ---
    // Calls the handler installed for the menu (APIERR_BADID when none).
    GSErrCode InvokeMenu(int32_t menuResId, int32_t itemIndex);
    // Calls the element-event handler with the element's type (from the
    // project, or from an element deleted earlier in this project).
    GSErrCode SendElementEvent(int32_t code, const API_Guid& guid);
    // The same for an element the user changed: GetPreviousElement answers
    // `before` (and its user data then) while the handler runs.
    GSErrCode SendElementEvent(int32_t code, const API_Guid& guid, const Element& before,
                               const UserData* userDataBefore);
    // Sets the selection and calls the selection-change handler.
    GSErrCode Select(const std::vector<API_Guid>& guids);
    // Calls the selection-change handler with the last selected entry (a
    // cleared entry when nothing is selected).
    GSErrCode ChangeSelection();
    // Calls a registered modeless window's procedure.
    GSErrCode SendModelessMessage(int32_t refId, int32_t message, int64_t param);
    // Rolls back the last undo step that is not undone yet (APIERR_GENERAL
    // when there is none).
    GSErrCode Undo();

    // Host time in milliseconds: the plug-in's waits advance it, nothing sleeps.
    int64_t ClockMs() const;

    // --- Pictures ---
    // The host's temporary folder, made on first use and removed with the host.
    std::string TempFolderPath();
    // Every picture 'SAVE' wrote, in order (full paths).
    const std::vector<std::string>& Pictures() const;
    // A copy of each picture written from now on goes into this folder ("": none).
    void SetPictureCopyFolder(const std::string& folder);
    // Relative paths in the scenario's file answers and file expectations are
    // taken from this folder ("": the current folder).
    void SetFileFolder(const std::string& folder);
    std::string ScenarioFilePath(const std::string& path) const;

    // --- Accounting ---
    int64_t LiveHandles() const;
    int64_t LiveMemos() const;
    // Bytes in the plug-in's live handles, and the most since ResetHandlePeak.
    int64_t LiveHandleBytes() const;
    int64_t PeakHandleBytes() const;
    void ResetHandlePeak();
    // Measures the wall time of the host's services while on (off at first:
    // the clock is read at both ends of every outermost service).
    void TimeServices(bool on);
    // Nanoseconds spent inside the host's services so far while timed (a
    // nested call counts once, with its outermost call).
    int64_t ServiceNanos() const;
    // Outermost service calls so far.
    int64_t ServiceCalls() const;
    // Samples the calling thread's running time a few thousand times a second
    // while on (off at first); the services must run on that thread. Throws
    // std::runtime_error when sampling cannot start.
    void SampleCpu(bool on);
    // The samples taken so far: the host's inside services, the plug-in's
    // outside them and while a service calls back into the plug-in.
    CpuSamples SampledCpu() const;
    // "" when nothing is alive, else one line per live handle / memo.
    std::string LeakReport() const;

  private:
    // The host's private state, for the services and the runner (Internals.h).
    friend HostInternals& InternalsOf(Host& host);
    std::unique_ptr<HostInternals> in_;
};

} // namespace hostsim
