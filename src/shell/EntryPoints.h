// The add-on's entry callbacks and the handlers it installs in the host.
#pragma once

#include "acapi/HostTypes.h"

int32_t CheckAddOnEnvironment(API_EnvirParams* envir);
GSErrCode RegisterAddOnInterface();
GSErrCode InitializeAddOn();
GSErrCode FreeAddOnData();

GSErrCode MenuCommandHandler(const API_MenuParams* params);
GSErrCode ElementEventHandler(const API_NotifyElementType* event);

// How long free data waits (host time) before it lets the palette go.
constexpr int FreeDataDelayMs = 3000;
