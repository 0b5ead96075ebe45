#include "complex/ProgressWindow.h"

#include "GS/UniString.h"
#include "host/HostCalls.h"
#include "host/TextFields.h"

namespace {

// A window whose close the host refused is still open.
bool gLeftOpen = false;

bool Close() {
    gLeftOpen = HostInterface(FourCC("CPWD")) != NoError;
    return !gLeftOpen;
}

} // namespace

ProgressWindow::ProgressWindow(const char* title) {
    if (gLeftOpen && !Close())
        return; // never one over another
    API_ProcessWindow window{};
    CopyToField(GS::UniString(title, CC_Default), window.title);
    window.nPhase = 1;
    open_ = HostInterface(FourCC("IPWD"), &window) == NoError;
}

ProgressWindow::~ProgressWindow() {
    if (open_)
        Close();
}

void ProgressWindow::StartPhase(const char* name, int32_t maxValue) {
    if (!open_)
        return;
    int32_t phase = 1;
    API_ProcessPhase phaseRec{};
    CopyToField(GS::UniString(name, CC_Default), phaseRec.name);
    phaseRec.maxval = maxValue;
    HostInterface(FourCC("SPRP"), &phase, &phaseRec);
}

void ProgressWindow::SetValue(int32_t value) {
    if (open_)
        HostInterface(FourCC("SPRV"), &value);
}

bool ProgressWindow::Cancelled() {
    return open_ && HostInterface(FourCC("CANC")) != NoError;
}
