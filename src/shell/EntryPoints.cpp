/*
 * Carries out the entry callbacks that the exports forward to, and the menu and element handlers
 * they install. The environment check names the add-on, and registration adds two menus.
 * Initialization installs the handlers in a chain and registers the palette window with the
 * add-on's command table. Free data waits, unregisters that window and destroys the palette.
 * Registration, initialization and an accepted environment check ask the host to keep the add-on
 * in memory, and the results of the best-effort calls are not passed back.
 */
#include "shell/EntryPoints.h"

#include "AddOnVersion.h"
#include "generation/AssociativeUpdate.h"
#include "host/BestEffort.h"
#include "host/CallbackGuard.h"
#include "host/HostCalls.h"
#include "host/ResourceStrings.h"
#include "host/TextFields.h"
#include "paletta/PaletteControl.h"
#include "paletta/PaletteIdentity.h"
#include "paletta/VasalasPaletta.h"
#include "shell/MenuCommands.h"
#include "shell/PaletteCommandTable.h"

#include "GS/UniString.h"

#include <cstdio>

int32_t CheckAddOnEnvironment(API_EnvirParams* envir) {
    // A null record or any other application ID answers 0 and leaves the record unfilled.
    if (envir == nullptr || envir->applicationID != 1)
        return 0;

    CopyToField(GetResUniString(32501, 1), envir->addOnName);

    char description[1024];
    // The description is the resource text followed by " v" and AddOnVersionNumber, as "<text>
    // v312"; snprintf cuts anything past 1023 characters.
    std::snprintf(description, sizeof(description), "%s v%d", GetResString(32501, 2),
                  AddOnVersionNumber);
    CopyToField(GS::UniString(description, CC_Default), envir->addOnDescription);

    BestEffort(HostKeepInMemory(true));
    return 2;
}

GSErrCode RegisterAddOnInterface() {
    BestEffort(HostRegisterMenu(32510, 32510, 0, 1));
    BestEffort(HostRegisterMenu(32515, 32515, 12, 0));
    BestEffort(HostKeepInMemory(true));
    return NoError;
}

GSErrCode InitializeAddOn() {
    // Each step runs only when the ones before it succeeded, and the first error is answered;
    // HostKeepInMemory is asked for either way.
    GSErrCode err = HostInstallMenuHandler(32510, MenuCommandHandler);
    if (err == NoError)
        err = HostInstallMenuHandler(32515, MenuCommandHandler);
    if (err == NoError)
        err = HostCatchElementEvents(ElementEventHandler);
    if (err == NoError)
        err = HostCatchSelectionChange(SelectionChangeHandler);
    if (err == NoError)
        err = RegisterPaletteWindow(AddOnPaletteCommands());
    BestEffort(HostKeepInMemory(true));
    return err;
}

GSErrCode FreeAddOnData() {
    // Waits FreeDataDelayMs (3000) before unregistering the window and destroying the palette;
    // always answers NoError.
    BestEffort(HostWait(FreeDataDelayMs));
    BestEffort(HostUnregisterModelessWindow(PaletteRefId));
    // Nothing of the add-on may outlive it.
    DestroyVasalasPaletta();
    return NoError;
}

GSErrCode MenuCommandHandler(const API_MenuParams* params) {
    return GuardedCall(
        [&] {
            // A null params is ignored and still answers NoError.
            if (params != nullptr)
                RunMenuCommand(params->menuResID, params->itemIndex);
            return NoError;
        },
        APIERR_GENERAL);
}

GSErrCode ElementEventHandler(const API_NotifyElementType* event) {
    return GuardedCall(
        [&] {
            if (event == nullptr)
                return NoError;
            // Changed and edited elements both refresh their linked reinforcement, a deleted one
            // removes it, and every other notification is ignored.
            switch (event->notifID) {
            case ElementEventChanged:
            case ElementEventEdited:
                UpdateLinkedReinforcement(event->guid);
                break;
            case ElementEventDeleted:
                DeleteLinkedReinforcement(event->guid);
                break;
            default:
                break;
            }
            return NoError;
        },
        APIERR_GENERAL);
}
