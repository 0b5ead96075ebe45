#include "cutlist/HostStageProgress.h"

#include "host/HostServices.h"
#include "host/ResourceStrings.h"
#include "host/TextFields.h"

#include "GS/UniString.h"

namespace Cutlist {

void HostStageProgress::StartPhase(int32_t phaseText, int32_t maximum) {
    StartPhase(phaseText, maximum, false);
}

void HostStageProgress::StartPhase(int32_t phaseText, int32_t maximum, bool showPercent) {
    API_ProcessPhase phase{};
    CopyToField(GS::UniString(GetResString(131, phaseText), CC_Default), phase.name);
    phase.maxval = maximum;
    phase.showPercent = showPercent;
    ++phase_;
    HostInterface(FourCC("SPRP"), &phase_, &phase);
}

void HostStageProgress::Show(int32_t value) {
    HostInterface(FourCC("SPRV"), &value);
}

bool HostStageProgress::Step(int32_t value) {
    Show(value);
    if (HostInterface(FourCC("CANC")) == NoError)
        return true;
    HostInterface(FourCC("CPWD"));
    return false;
}

ProcessWindowScope::ProcessWindowScope(int32_t titleText, int32_t phases) {
    API_ProcessWindow window{};
    CopyToField(GS::UniString(GetResString(131, titleText), CC_Default), window.title);
    window.nPhase = phases;
    HostInterface(FourCC("IPWD"), &window);
}

ProcessWindowScope::~ProcessWindowScope() {
    HostInterface(FourCC("CPWD"));
}

} // namespace Cutlist
