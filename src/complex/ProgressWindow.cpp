#include "complex/ProgressWindow.h"

#include "GS/UniString.h"
#include "host/HostServices.h"
#include "host/TextFields.h"

ProgressWindow::ProgressWindow(const char* title) {
    API_ProcessWindow window{};
    CopyToField(GS::UniString(title, CC_Default), window.title);
    window.nPhase = 1;
    HostInterface(FourCC("IPWD"), &window);
}

ProgressWindow::~ProgressWindow() {
    HostInterface(FourCC("CPWD"));
}

void ProgressWindow::StartPhase(const char* name, int32_t maxValue) {
    int32_t phase = 1;
    API_ProcessPhase phaseRec{};
    CopyToField(GS::UniString(name, CC_Default), phaseRec.name);
    phaseRec.maxval = maxValue;
    HostInterface(FourCC("SPRP"), &phase, &phaseRec);
}

void ProgressWindow::SetValue(int32_t value) {
    HostInterface(FourCC("SPRV"), &value);
}

bool ProgressWindow::Cancelled() {
    return HostInterface(FourCC("CANC")) != NoError;
}
