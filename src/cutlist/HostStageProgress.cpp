/*
 * Passes the pipeline's phases and values to the host's open process window, numbering phases in
 * the order they start. A cancel closes the window.
 */
#include "cutlist/HostStageProgress.h"

#include "host/ProcessWindow.h"
#include "host/ResourceStrings.h"

namespace Cutlist {

void HostStageProgress::StartPhase(int32_t phaseText, int32_t maximum) {
    StartPhase(phaseText, maximum, false);
}

void HostStageProgress::StartPhase(int32_t phaseText, int32_t maximum, bool showPercent) {
    if (!ProcessWindow::AnyOpen())
        return;
    // The phase number advances only while a window is open.
    ++phase_;
    ProcessWindow::StartPhaseOfOpen(phase_, GetResString(131, phaseText), maximum, showPercent);
}

void HostStageProgress::Show(int32_t value) {
    ProcessWindow::SetValueOfOpen(value);
}

// True means go on; with no window nothing can cancel.
bool HostStageProgress::Step(int32_t value) {
    if (!ProcessWindow::AnyOpen())
        return true;
    Show(value);
    if (!ProcessWindow::OpenCancelled())
        return true;
    ProcessWindow::CloseOpen();
    return false;
}

} // namespace Cutlist
