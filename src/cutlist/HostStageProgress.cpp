#include "cutlist/HostStageProgress.h"

#include "host/HostCalls.h"
#include "host/ResourceStrings.h"
#include "host/TextFields.h"

#include "GS/UniString.h"

namespace Cutlist {

namespace {

// One process window at a time; set while the host holds one open for us.
bool gWindowOpen = false;
// Set while the open window shows a phase the host took.
bool gPhaseShown = false;

} // namespace

bool ProcessWindowOpen() {
    return gWindowOpen;
}

void CloseProcessWindow() {
    if (gWindowOpen && HostInterface(FourCC("CPWD")) == NoError) {
        gWindowOpen = false;
        gPhaseShown = false;
    }
}

void HostStageProgress::StartPhase(int32_t phaseText, int32_t maximum) {
    StartPhase(phaseText, maximum, false);
}

void HostStageProgress::StartPhase(int32_t phaseText, int32_t maximum, bool showPercent) {
    if (!gWindowOpen)
        return;
    API_ProcessPhase phase{};
    CopyToField(GS::UniString(GetResString(131, phaseText), CC_Default), phase.name);
    phase.maxval = maximum;
    phase.showPercent = showPercent;
    ++phase_;
    gPhaseShown = HostInterface(FourCC("SPRP"), &phase_, &phase) == NoError;
}

void HostStageProgress::Show(int32_t value) {
    if (gWindowOpen && gPhaseShown)
        HostInterface(FourCC("SPRV"), &value);
}

bool HostStageProgress::Step(int32_t value) {
    if (!gWindowOpen)
        return true;
    Show(value);
    if (HostInterface(FourCC("CANC")) == NoError)
        return true;
    CloseProcessWindow();
    return false;
}

bool OpenProcessWindow(const char* title8, int32_t phases) {
    CloseProcessWindow();
    if (gWindowOpen)
        return false;
    API_ProcessWindow window{};
    CopyToField(GS::UniString(title8, CC_Default), window.title);
    window.nPhase = phases;
    gWindowOpen = HostInterface(FourCC("IPWD"), &window) == NoError;
    gPhaseShown = false;
    return gWindowOpen;
}

ProcessWindowScope::ProcessWindowScope(int32_t titleText, int32_t phases) {
    OpenProcessWindow(GetResString(131, titleText), phases);
}

ProcessWindowScope::~ProcessWindowScope() {
    CloseProcessWindow();
}

} // namespace Cutlist
