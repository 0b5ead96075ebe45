// What the test plug-ins hand the host alike: the export marker and the entry
// record of a plug-in of the host's version.
#pragma once

#include "acapi/HostServices.h"

#include <cstring>

#define EXPORT extern "C" __attribute__((visibility("default")))

// The entry record of a plug-in of the host's version with these entry points.
static void FillTestEntryRecord(AddOnEntryRecord* rec, CheckEnvironmentProc checkEnvironment,
                                RegisterInterfaceProc registerInterface, InitializeProc initialize,
                                FreeDataProc freeData) {
    std::memset(rec, 0, sizeof *rec);
    rec->versionWord = 0x00180002;
    rec->checkEnvironment = checkEnvironment;
    rec->registerInterface = registerInterface;
    rec->initialize = initialize;
    rec->freeData = freeData;
    rec->hostValue = 24000;
}
