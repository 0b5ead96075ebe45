// What the stand-in host saw and did while the plug-in ran: reports, undo
// steps, element changes, registrations, process windows, point input and
// more. Every event also gets one readable line in `log`.
#pragma once

#include "acapi/HostTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hostsim {

struct ReportEntry {
    std::string text; // UTF-8
    bool alert = false;
};

enum class ChangeKind { Created, Changed, Deleted, ScriptRun };

struct ElementChange {
    ChangeKind kind = ChangeKind::Changed;
    API_Guid guid = APINULLGuid;
    std::string label;
    bool inCommand = false; // made inside an undoable command
};

struct UndoStep {
    std::string name;
    GSErrCode answer = NoError; // what the command's procedure answered
    bool rolledBack = false;    // a failing procedure's changes were rolled back
    bool undone = false;        // undone later by Host::Undo
    std::vector<ElementChange> changes;
};

struct MenuRecord {
    int32_t menuResId = 0;
    int32_t promptResId = 0;
    int32_t position = 0;
    int32_t flags = 0;
    std::vector<std::string> prompts; // UTF-8, from the plug-in's string list
};

struct ModelessRecord {
    int32_t refId = 0;
    uint32_t flags = 0;
    API_Guid guid = APINULLGuid;
    bool registered = false;
    bool shown = false;
    int32_t lastShowFlags = 0;
};

struct ShellOpenRecord {
    std::string verb, path, params, dir;
    int32_t show = 0;
};

struct ProcessPhaseRecord {
    std::string name;
    int32_t maxValue = 0;
    bool showPercent = false;
    std::vector<int32_t> values; // each value set ('SPRV') or reached by a step ('IPRV')
};

struct ProcessWindowRecord {
    std::string title;
    int32_t nPhase = 0;
    std::vector<ProcessPhaseRecord> phases;
    int32_t cancelChecks = 0;
    bool cancelled = false;
    bool closed = false;
};

struct RubberLine {
    API_Coord3D c1{};
    API_Coord3D c2{};
    int32_t drawFlags = 0;
};

struct PointInputRecord {
    std::string prompt;
    std::vector<API_Coord3D> cursor;            // where the feedback was called
    std::vector<std::vector<RubberLine>> lines; // lines drawn per cursor point
    API_Coord3D answer{};
    bool cancelled = false;
};

struct ScriptRunRecord {
    API_Guid guid = APINULLGuid;
    std::string part;
    std::string script;
    int32_t flags = 0;
    GSErrCode answer = NoError;
    bool inCommand = false;
};

// A layer's lock or visibility changed by the plug-in.
struct LayerChange {
    int16_t index = 0;
    bool locked = false;
    bool hidden = false;
    bool inCommand = false; // made inside an undoable command
};

// One modal dialog, alert or file dialog shown to the user.
struct DialogRecord {
    std::string kind;   // "dialog", "alert" or "file"
    int32_t resId = 0;  // dialog or alert resource; 0 for a file dialog
    int32_t result = 0; // item that closed the dialog, button pressed; file: 1 chosen, 0 cancelled
    int scriptLine = 0; // scenario line of the script or answer used; 0 for none
};

// A tool settings dialog ('SETD'): the part chosen, or cancelled.
struct SettingsDialogRecord {
    int32_t toolType = 0;
    std::string part;
    bool cancelled = false;
    int scriptLine = 0;
};

// The elements highlighted after an 'HGEL' (empty: highlight cleared).
struct HighlightRecord {
    std::vector<API_HighlightEntry> entries;
    bool option = false;
};

// A part of the user's script that could not be played as written: an
// action on an item the dialog lacks, a dialog left open, an answer missing
// or never used. The scenario fails with it at `line` (0: the current step).
struct AnswerFailure {
    int line = 0;
    std::string text;
};

class Journal {
  public:
    // Events
    std::vector<ReportEntry> reports;
    std::vector<UndoStep> undoSteps;
    std::vector<ElementChange> elementChanges; // every change, in or out of commands
    std::vector<ShellOpenRecord> shellOpens;
    std::vector<ProcessWindowRecord> processWindows;
    std::vector<RubberLine> rubberLines; // every 'DRLI' line
    std::vector<PointInputRecord> pointInputs;
    std::vector<ScriptRunRecord> scriptRuns;
    std::vector<LayerChange> layerChanges;
    std::vector<bool> suspendToggles;  // the suspend-groups state after each 'SUSP'
    int32_t resetDialogRectangles = 0; // DGResetDialogRectangles calls
    std::vector<bool> keepInMemory;
    std::vector<DialogRecord> dialogs;
    std::vector<AnswerFailure> answerFailures;
    std::vector<SettingsDialogRecord> settingsDialogs;
    std::vector<HighlightRecord> highlights;
    std::vector<std::string> misuse; // unknown handles, wrong tokens, bad records...
    std::vector<std::string> log;    // one readable line per event
    // Gets every log line and mark as it comes (the runner writes them out at
    // once); kept by Clear.
    std::function<void(const std::string&)> sink;

    // Registrations (kept by ClearEvents)
    std::vector<MenuRecord> menus;
    std::vector<int32_t> menuHandlers; // menu resource ids with a handler
    std::vector<ModelessRecord> modelessWindows;
    bool catchesElementEvents = false;
    bool catchesSelectionChange = false;

    void ClearEvents();
    void Clear();

    const ModelessRecord* FindModeless(int32_t refId) const;
    const MenuRecord* FindMenu(int32_t menuResId) const;
    // Texts of every report, in order.
    std::vector<std::string> ReportTexts() const;
    void Log(const std::string& line) {
        log.push_back(line);
        if (sink)
            sink(line);
    }
    // A line for the sink only, not an event ("== line 12: menu 32510 1").
    void Mark(const std::string& line) {
        if (sink)
            sink(line);
    }
};

} // namespace hostsim
