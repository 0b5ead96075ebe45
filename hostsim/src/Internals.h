// The host's private state, shared by Host and the service families.
#pragma once

#include "CpuSampler.h"
#include "Handles.h"
#include "PluginResources.h"
#include "dialogs/OpenDialog.h"
#include "hostsim/Host.h"
#include "hostsim/PaletteWindow.h"
#include "picture/TempFolder.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hostsim {

struct Body3DView; // services/ModelViewServices.cpp

enum class PluginPhase { None, Loading, Initialised, Freeing };

// The plug-in: its library, what each step of loading it answered, and what
// the host hands it (token, main window, service table).
struct PluginState {
    void* library = nullptr;
    std::string pluginPath;
    std::string ownLocationOverride;
    PluginPhase phase = PluginPhase::None;
    AddOnEntryRecord entry{};
    GSErrCode exportAnswer = NoError;
    GSErrCode importAnswer = NoError;
    int32_t environmentAnswer = 0;
    API_EnvirParams environment{};
    GSErrCode registerAnswer = NoError;
    GSErrCode initializeAnswer = NoError;
    GSErrCode freeDataAnswer = NoError;
    int32_t applicationId = 1;
    int32_t hostVersion = 24;
    char tokenCell = 0;
    char mainWindowCell = 0;
    HostServiceTable table{};
};

// The handlers the plug-in installed.
struct InstalledHandlers {
    std::map<int32_t, MenuCommandProc> menuHandlers;
    ElementEventProc elementHandler = nullptr;
    SelectionChangeProc selectionHandler = nullptr;
    std::map<int32_t, ModelessWindowProc> modelessProcs;
};

// Undo steps: the model before each step (sharing the elements the step did
// not write), paired with journal.undoSteps by index, and how deep the open
// steps are.
struct UndoHistory {
    int commandDepth = 0;
    std::vector<Model> snapshots;
    std::vector<std::size_t> stepOf; // snapshot k belongs to journal step stepOf[k]
};

// What the user is asked while a command runs: its process window and point input.
struct CommandInput {
    // Process window: index into journal.processWindows while open, else -1
    int openProcess = -1;
    int cancelAtCheck = 0; // the cancel check that answers "cancelled" (0: none)
    // Point input under way (index into journal.pointInputs), else -1
    int activePointInput = -1;
    std::size_t activeCursor = 0;
    std::vector<API_Guid> highlighted; // the elements the plug-in highlights now
};

// Dialogs and palettes on screen.
struct OpenWindows {
    // Modal dialogs running, innermost last
    std::vector<OpenDialog*> openDialogs;
    // Modeless palettes alive, and the last palette id given
    std::vector<std::unique_ptr<PaletteWindow>> palettes;
    int16_t lastPaletteId = 0;
};

// Host time: the clock the plug-in waits on, and the time spent in services.
struct HostTime {
    // Host time in milliseconds; 'WAIT' advances it instead of sleeping
    int64_t clockMs = 0;
    // Services under way (0 again while a service calls back into the
    // plug-in); read by the CPU sampler's signal handler too
    volatile sig_atomic_t serviceDepth = 0;
    // Whether the services' wall time is measured (a clock read at both ends)
    bool timing = false;
    // Wall time spent inside services (outermost calls only), for benchmarks
    int64_t serviceNanos = 0;
    // Outermost service calls so far
    int64_t serviceCalls = 0;
    // The thread's running time sampled while on, and the samples of the
    // samplers stopped before
    std::unique_ptr<CpuSampler> cpuSampler;
    CpuSamples cpuSamplesBefore;
};

// Element notifications under way, innermost last: the element as it was
// before the change, for GetPreviousElement.
struct Notification {
    API_Guid guid = APINULLGuid;
    Element before;
    bool hadUserData = false;
    UserData userDataBefore;
};

// What element events read after the fact.
struct ElementEvents {
    // Elements deleted in this project, for events sent after the deletion
    std::vector<Element> deleted;
    std::vector<Notification> notifications;
};

// Views and pictures.
struct ViewState {
    // Per database: the zooms that 'ZOOM' replaced since the last 'RZOM'.
    std::map<int32_t, std::vector<Zoom>> zoomsBefore;
    // The 3D body fetched last, as handed out ('Get3DComponent')
    std::shared_ptr<const Body3DView> current3DBody;
    // The temporary folder ('GSPF' 7), pictures written by 'SAVE' and where a
    // copy of each goes ("" for none).
    TempFolder tempFolder;
    std::vector<std::string> pictures;
    std::string pictureCopyFolder;
    std::string fileFolder; // where the scenario's relative file paths start
};

// The host's private state: what every service family reaches (the project,
// journal, script, handles, resources, faults) and one part per concern.
struct HostInternals {
    Host* self = nullptr;
    Project project;
    Journal journal;
    Faults faults;
    Script script;
    HandleTable handles;
    Resources resources;

    PluginState plugin;
    InstalledHandlers installed;
    UndoHistory undo;
    CommandInput input;
    OpenWindows windows;
    HostTime time;
    ElementEvents events;
    ViewState views;

    HostToken Token() { return &plugin.tokenCell; }
    bool InCommand() const { return undo.commandDepth > 0; }
    // What a journal line of a model change ends with: its place outside undo.
    const char* UndoMark() const { return InCommand() ? "" : " [outside undo]"; }
    void RecordChange(ChangeKind kind, const Element& e);
    void Misuse(const std::string& what);
    // A part of the user's script that could not be played (line 0: the current step).
    void AnswerFailed(int line, const std::string& what);
    std::string Label(const API_Guid& guid) const;
};

// The private state of a host; only the stand-in host's own code reaches it.
HostInternals& InternalsOf(Host& host);

} // namespace hostsim
