/*
 * Wraps the host's process window as a scoped object. The constructor opens it through the cutting
 * list's shared window state and the destructor closes it. Each call first checks that opening,
 * and for values the phase, succeeded.
 */
#include "complex/ProgressWindow.h"

#include "cutlist/HostStageProgress.h"

#include "GS/UniString.h"
#include "host/HostCalls.h"
#include "host/TextFields.h"

// The window's open state is the one the cutting list's windows share.
ProgressWindow::ProgressWindow(const char* title) : open_(Cutlist::OpenProcessWindow(title, 1)) {}

ProgressWindow::~ProgressWindow() {
    if (open_)
        Cutlist::CloseProcessWindow();
}

void ProgressWindow::StartPhase(const char* name, int32_t maxValue) {
    if (!open_)
        return;
    int32_t phase = 1;
    API_ProcessPhase phaseRec{};
    CopyToField(GS::UniString(name, CC_Default), phaseRec.name);
    phaseRec.maxval = maxValue;
    // A phase the host refuses leaves phaseShown_ false, so SetValue sends nothing.
    phaseShown_ = HostInterface(FourCC("SPRP"), &phase, &phaseRec) == NoError;
}

void ProgressWindow::SetValue(int32_t value) {
    if (open_ && phaseShown_)
        HostInterface(FourCC("SPRV"), &value);
}

bool ProgressWindow::Cancelled() {
    // The user has cancelled when the host's check answers an error.
    return open_ && HostInterface(FourCC("CANC")) != NoError;
}
