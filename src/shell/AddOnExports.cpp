// The plug-in's two exports and the entry callbacks the host reaches
// through the entry record.
#include "host/CallbackGuard.h"
#include "host/HostCalls.h"
#include "shell/EntryPoints.h"

#include "KitsHost.h"

#include <cstring>

// Marks the two exports with C linkage and default visibility, so the host finds them under their
// plain names.
#define REBARION_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

#if REBARION_HOST_VERSION >= 24
// Chosen at compile time: a REBARION_HOST_VERSION of 24 or more takes this pair, anything lower
// takes the pair below.
constexpr uint32_t EntryVersionWord = 0x00180002;
constexpr int32_t EntryHostValue = 24000;
#else
constexpr uint32_t EntryVersionWord = 0x00170001;
constexpr int32_t EntryHostValue = 23000;
#endif

// While HostServicesReady is false, each entry answers its failure value without reaching the
// add-on; otherwise GuardedCall runs the work with that same value as its second argument.
int32_t EnvironmentEntry(API_EnvirParams* envir) {
    if (!HostServicesReady())
        return 0;
    return GuardedCall([&] { return CheckAddOnEnvironment(envir); }, 0);
}

GSErrCode RegisterEntry() {
    if (!HostServicesReady())
        return APIERR_GENERAL;
    return GuardedCall([] { return RegisterAddOnInterface(); }, APIERR_GENERAL);
}

GSErrCode InitializeEntry(HostToken token) {
    if (!HostServicesReady())
        return APIERR_GENERAL;
    // The token is stored before InitializeAddOn runs, and FreeDataEntry clears it after
    // FreeAddOnData, whatever that returns.
    SetHostToken(token);
    return GuardedCall([] { return InitializeAddOn(); }, APIERR_GENERAL);
}

GSErrCode FreeDataEntry() {
    if (!HostServicesReady())
        return APIERR_GENERAL;
    const GSErrCode err = GuardedCall([] { return FreeAddOnData(); }, APIERR_GENERAL);
    SetHostToken(nullptr);
    return err;
}

} // namespace

REBARION_EXPORT GSErrCode GetExportedFuncAddrs(AddOnEntryRecord* record) {
    if (record == nullptr)
        return APIERR_GENERAL;
    // Zeroing first leaves every field this function does not set at zero.
    std::memset(record, 0, sizeof(AddOnEntryRecord));
    record->versionWord = EntryVersionWord;
    record->checkEnvironment = EnvironmentEntry;
    record->registerInterface = RegisterEntry;
    record->initialize = InitializeEntry;
    record->freeData = FreeDataEntry;
    record->hostValue = EntryHostValue;
    return NoError;
}

REBARION_EXPORT GSErrCode SetImportedFuncAddrs(const HostServiceTable* table) {
    if (table == nullptr)
        return APIERR_GENERAL;
    // Services are bound before HostTable() is read for KitsBindHost.
    BindHostServices(table);
    KitsBindHost(&HostTable());
    return NoError;
}
