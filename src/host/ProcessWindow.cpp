/*
 * Keeps the single process window's state in two file-wide flags, shared by every ProcessWindow
 * object and by the static calls. Member calls forward to the static calls only when the object
 * owns the window. The static calls check the flags themselves, so stages without an owner can
 * report into whatever window is open.
 */
#include "host/ProcessWindow.h"

#include "host/BestEffort.h"
#include "host/HostCalls.h"
#include "host/TextFields.h"

#include "GS/UniString.h"

namespace {

// Set while the host holds a window open for us.
bool gOpen = false;
// Set while the open window shows a phase the host took.
bool gPhaseShown = false;

} // namespace

// First retries the close of a window left open. If that window still stays, no window opens over
// it, and this object uses it only when asked to serve.
ProcessWindow::ProcessWindow(const char* title8, int32_t phases, LeftOpen leftOpen) {
    CloseOpen();
    if (gOpen) {
        owns_ = leftOpen == LeftOpen::Serve;
        return;
    }
    API_ProcessWindow window{};
    CopyToField(GS::UniString(title8, CC_Default), window.title);
    window.nPhase = phases;
    // Owns a window only when the host accepted 'IPWD'.
    gOpen = HostInterface(FourCC("IPWD"), &window) == NoError;
    gPhaseShown = false;
    owns_ = gOpen;
}

ProcessWindow::~ProcessWindow() {
    if (owns_)
        CloseOpen();
}

bool ProcessWindow::IsOpen() const {
    return owns_ && gOpen;
}

void ProcessWindow::StartPhase(int32_t phase, const char* name8, int32_t maxValue,
                               bool showPercent) {
    if (owns_)
        StartPhaseOfOpen(phase, name8, maxValue, showPercent);
}

void ProcessWindow::SetValue(int32_t value) {
    if (owns_)
        SetValueOfOpen(value);
}

// There is no static counterpart for increments, so the open and phase checks are made here.
void ProcessWindow::Increment(int32_t step) {
    if (owns_ && gOpen && gPhaseShown)
        BestEffort(HostInterface(FourCC("IPRV"), &step));
}

bool ProcessWindow::Cancelled() {
    return owns_ && OpenCancelled();
}

bool ProcessWindow::AnyOpen() {
    return gOpen;
}

void ProcessWindow::StartPhaseOfOpen(int32_t phase, const char* name8, int32_t maxValue,
                                     bool showPercent) {
    if (!gOpen)
        return;
    API_ProcessPhase phaseRec{};
    CopyToField(GS::UniString(name8, CC_Default), phaseRec.name);
    phaseRec.maxval = maxValue;
    phaseRec.showPercent = showPercent;
    // A phase the host refused blocks values until a later phase is taken.
    gPhaseShown = HostInterface(FourCC("SPRP"), &phase, &phaseRec) == NoError;
}

void ProcessWindow::SetValueOfOpen(int32_t value) {
    if (gOpen && gPhaseShown)
        BestEffort(HostInterface(FourCC("SPRV"), &value));
}

bool ProcessWindow::OpenCancelled() {
    // Any answer other than NoError to 'CANC' counts as a cancel request.
    return gOpen && HostInterface(FourCC("CANC")) != NoError;
}

void ProcessWindow::CloseOpen() {
    // The flags are cleared only after a successful close, so a refused window stays known as open
    // and the next constructor retries the close.
    if (gOpen && HostInterface(FourCC("CPWD")) == NoError) {
        gOpen = false;
        gPhaseShown = false;
    }
}
