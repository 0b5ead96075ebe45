/*
 * Clears, searches and reads the journal of what the plug-in did. ClearEvents empties the event
 * records, and Clear also drops what the plug-in registered (menus, menu handlers, modeless
 * windows, the event-catching flags).
 */
#include "hostsim/Journal.h"

namespace hostsim {

void Journal::ClearEvents() {
    reports.clear();
    undoSteps.clear();
    elementChanges.clear();
    shellOpens.clear();
    processWindows.clear();
    rubberLines.clear();
    pointInputs.clear();
    scriptRuns.clear();
    layerChanges.clear();
    suspendToggles.clear();
    resetDialogRectangles = 0;
    keepInMemory.clear();
    dialogs.clear();
    answerFailures.clear();
    settingsDialogs.clear();
    highlights.clear();
    misuse.clear();
    log.clear();
}

// ClearEvents runs first, so a full clear covers every event record as well as the registrations
// below.
void Journal::Clear() {
    ClearEvents();
    menus.clear();
    menuHandlers.clear();
    modelessWindows.clear();
    catchesElementEvents = false;
    catchesSelectionChange = false;
}

// Linear search that returns the first record with this refId, so with duplicate ids later records
// are never found.
const ModelessRecord* Journal::FindModeless(int32_t refId) const {
    for (const auto& m : modelessWindows)
        if (m.refId == refId)
            return &m;
    return nullptr;
}

const MenuRecord* Journal::FindMenu(int32_t menuResId) const {
    for (const auto& m : menus)
        if (m.menuResId == menuResId)
            return &m;
    return nullptr;
}

std::vector<std::string> Journal::ReportTexts() const {
    std::vector<std::string> out;
    for (const auto& r : reports)
        out.push_back(r.text);
    return out;
}

} // namespace hostsim
