/*
 * Keeps the host's service table and token in file-scope state and forwards each host call to its
 * slot. Until BindHostServices copies a table in, every slot is null, so calls answer
 * APIERR_MISSINGCODE, a null pointer, false or 0, and HostWait sleeps on its own. Most slots take
 * the token first through CallWithToken. The disposals, the handle services and the menu
 * registration do not. A few wrappers do more than forward: they reset the record read into, give
 * back handles first, or fall back when a slot is missing.
 */
#include "host/HostCalls.h"

#include "GS/UniString.h"
#include "host/BestEffort.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// Value-initialized, so every slot is null until a table is bound.
HostServiceTable gTable{};
// Set by BindHostServices and never cleared in this file.
bool gReady = false;
// Null until SetHostToken, and passed to the host as it stands.
HostToken gToken = nullptr;

// A missing slot answers APIERR_MISSINGCODE without a call; otherwise the token goes first and the
// arguments follow in order, each taken by value.
template <typename Slot, typename... Args> GSErrCode CallWithToken(Slot slot, Args... args) {
    if (slot == nullptr)
        return APIERR_MISSINGCODE;
    return slot(gToken, args...);
}

// For slots the host takes without the token; a missing one also answers APIERR_MISSINGCODE.
template <typename Slot, typename... Args> GSErrCode CallWithoutToken(Slot slot, Args... args) {
    if (slot == nullptr)
        return APIERR_MISSINGCODE;
    return slot(args...);
}

} // namespace

void BindHostServices(const HostServiceTable* table) {
    // A raw byte copy of one whole table: table must not be null and must point at a complete
    // HostServiceTable. A later call replaces every slot, and the copy kept here outlives the
    // caller's table.
    std::memcpy(&gTable, table, sizeof(HostServiceTable));
    gReady = true;
}

// True once any table has been bound; it says nothing about which slots that table filled.
bool HostServicesReady() {
    return gReady;
}

// A reference to the bound table itself, so it sees any later rebinding.
const HostNamedServices& HostTable() {
    return gTable;
}

void SetHostToken(HostToken token) {
    gToken = token;
}

HostToken GetHostToken() {
    return gToken;
}

GSErrCode HostEnvironment(GSType code, void* par1, void* par2) {
    return CallWithToken(gTable.Environment, code, par1, par2);
}

GSErrCode HostOwnLocation(char* buf, int32_t size) {
    return CallWithToken(gTable.OwnLocation, buf, size);
}

const HostResourceModule* HostOwnResourceModule() {
    // A missing slot and a host that answers null both end here, and the message is printed on
    // every such call.
    const HostResourceModule* module =
        gTable.OwnResourceModule != nullptr ? gTable.OwnResourceModule(gToken) : nullptr;
    // Nothing from the resources can be shown then, not even an alert.
    if (module == nullptr)
        std::fprintf(stderr, "Rebarion: the host gave no resource module: texts, alerts and "
                             "dialogs of the add-on cannot be shown\n");
    return module;
}

void* HostMainWindow() {
    // Answers a pointer, not a code, so a missing slot gives null.
    if (gTable.MainWindow == nullptr)
        return nullptr;
    return gTable.MainWindow(gToken);
}

GSErrCode HostKeepInMemory(bool keep) {
    return CallWithToken(gTable.KeepInMemory, keep);
}

GSErrCode HostGetElement(HostElementRecord* elem) {
    return CallWithToken(gTable.GetElement, elem);
}

// Clears the whole record and sets only the guid, so no field from an earlier use reaches the
// host; a null elem answers APIERR_BADPARS without a host call.
GSErrCode ReadElement(const API_Guid& guid, HostElementRecord* elem) {
    if (elem == nullptr)
        return APIERR_BADPARS;
    *elem = HostElementRecord{};
    elem->header.guid = guid;
    return HostGetElement(elem);
}

GSErrCode HostGetElementMemo(const API_Guid* guid, HostElementMemo* memo, uint64_t mask) {
    return CallWithToken(gTable.GetElementMemo, guid, memo, mask);
}

GSErrCode HostDisposeMemo(HostElementMemo* memo) {
    return CallWithoutToken(gTable.DisposeMemo, memo);
}

// The memo's handles are given back before it is zeroed, so memo must start zeroed or hold handles
// from an earlier host read; reading into a used memo then loses nothing.
GSErrCode ReadElementMemoAnew(const API_Guid& guid, HostElementMemo* memo, uint64_t mask) {
    if (memo == nullptr)
        return APIERR_BADPARS;
    BestEffort(HostDisposeMemo(memo));
    *memo = HostElementMemo{};
    return HostGetElementMemo(&guid, memo, mask);
}

GSErrCode HostCreateElement(HostElementRecord* elem, const HostElementMemo* memo) {
    return CallWithToken(gTable.CreateElement, elem, memo);
}

GSErrCode HostChangeElement(const API_Guid* guid, const HostElementRecord* elem,
                            const HostElementMemo* memo, uint64_t memoMask) {
    // This overload sends no mask record.
    return CallWithToken(gTable.ChangeElement, guid, elem, nullptr, memo, memoMask);
}

GSErrCode HostChangeElement(const HostElementRecord* elem, const HostElementRecord* mask,
                            const HostElementMemo* memo, uint64_t memoMask) {
    if (elem == nullptr)
        return APIERR_BADPARS;
    // The guid is taken from the record's own header.
    return CallWithToken(gTable.ChangeElement, &elem->header.guid, elem, mask, memo, memoMask);
}

GSErrCode HostChangeElements(const API_Guid* guids, int32_t count, const HostElementRecord* elem,
                             const HostElementMemo* memo, const HostElementRecord* mask) {
    return CallWithToken(gTable.ChangeElements, guids, count, elem, memo, mask);
}

GSErrCode HostGetLibraryPartParams(int32_t libInd, GSHandle* params) {
    return CallWithToken(gTable.GetLibraryPartParams, libInd, params);
}

GSErrCode HostDeleteElements(const API_Guid* guids, int32_t count) {
    return CallWithToken(gTable.DeleteElements, guids, count);
}

// A missing slot answers false, which the element collector treats as a filter that said no.
bool HostElementFilter(const API_Guid* guid, int32_t filterBits) {
    if (gTable.ElementFilter == nullptr)
        return false;
    return gTable.ElementFilter(gToken, guid, filterBits);
}

GSErrCode HostGetElementList(API_ElemTypeID type, GSHandle* guids, int32_t filterBits,
                             int32_t reserved) {
    // filterBits and reserved go to the host unchanged; the element collector passes 0 for both.
    return CallWithToken(gTable.GetElementList, type, guids, filterBits, reserved);
}

GSErrCode HostElementTool(const API_Guid* guids, int32_t count, GSType command) {
    return CallWithToken(gTable.ElementTool, guids, count, command);
}

GSErrCode HostSearchLibraryPart(HostLibPartRecord* part, bool p1, bool p2) {
    return CallWithToken(gTable.SearchLibraryPart, part, p1, p2);
}

GSErrCode HostGetLibraryPart(HostLibPartRecord* part) {
    return CallWithToken(gTable.GetLibraryPart, part);
}

GSErrCode HostGetAttribute(API_Attribute* attr) {
    return CallWithToken(gTable.GetAttribute, attr);
}

GSErrCode HostModifyAttribute(API_Attribute* attr, int32_t reserved) {
    return CallWithToken(gTable.ModifyAttribute, attr, reserved);
}

GSErrCode HostGetSelection(API_SelectionInfo* info, GSHandle* neigs, bool onlyEditable,
                           bool inclGroups) {
    // The marquee handle left in info is the caller's to give back; the element collector gives it
    // back right after this call.
    return CallWithToken(gTable.GetSelection, info, neigs, onlyEditable, inclGroups);
}

GSErrCode HostUndoableCommand(const char16_t* name, UndoableCommandProc proc, void* userData) {
    return CallWithToken(gTable.UndoableCommand, name, proc, userData);
}

GSErrCode HostInterface(GSType code, void* par1, void* par2) {
    return CallWithToken(gTable.Interface, code, par1, par2);
}

GSErrCode HostWriteReport(const char16_t* text, bool alert) {
    return CallWithToken(gTable.WriteReport, text, alert);
}

GSErrCode HostWriteReport(const GS::UniString& text, bool alert) {
    return HostWriteReport(text.ToUStr(), alert);
}

GSErrCode HostGoodies(GSType code, void* par1, void* par2) {
    return CallWithToken(gTable.Goodies, code, par1, par2);
}

GSErrCode HostGetPreferences(int32_t* version, int32_t* size, void* data) {
    return CallWithToken(gTable.GetPreferences, version, size, data);
}

GSErrCode HostGetPreferencesPlatform(int32_t* version, int32_t* size, void* data,
                                     uint16_t* platformSign) {
    return CallWithToken(gTable.GetPreferencesPlatform, version, size, data, platformSign);
}

GSErrCode HostSetPreferences(int32_t version, int32_t size, const void* data) {
    return CallWithToken(gTable.SetPreferences, version, size, data);
}

// Passes the handler on; with a missing slot none is installed, and the answer is
// APIERR_MISSINGCODE.
GSErrCode HostCatchElementEvents(ElementEventProc handler) {
    return CallWithToken(gTable.CatchElementEvents, handler);
}

GSErrCode HostCatchSelectionChange(SelectionChangeProc handler) {
    return CallWithToken(gTable.CatchSelectionChange, handler);
}

GSErrCode HostInstallMenuHandler(int32_t menuResID, MenuCommandProc handler) {
    return CallWithToken(gTable.InstallMenuHandler, menuResID, handler);
}

GSErrCode HostRegisterMenu(int32_t menuResID, int32_t promptResID, int32_t position,
                           int32_t flags) {
    // Registered without the token, unlike the menu handler.
    return CallWithoutToken(gTable.RegisterMenu, menuResID, promptResID, position, flags);
}

GSErrCode HostRegisterModelessWindow(int32_t refId, ModelessWindowProc proc, uint32_t flags,
                                     const API_Guid* guid) {
    return CallWithToken(gTable.RegisterModelessWindow, refId, proc, flags, guid);
}

GSErrCode HostUnregisterModelessWindow(int32_t refId) {
    return CallWithToken(gTable.UnregisterModelessWindow, refId);
}

// A missing slot answers null, the same as a failed allocation, so callers check one case.
GSHandle HostNewHandle(int64_t size) {
    if (gTable.NewHandle == nullptr)
        return nullptr;
    return gTable.NewHandle(size);
}

GSErrCode HostDisposeHandle(GSHandle handle) {
    return CallWithoutToken(gTable.DisposeHandle, handle);
}

int64_t HostHandleSize(GSHandle handle) {
    // Size 0 for a null handle or a missing slot, without a host call.
    if (gTable.HandleSize == nullptr || handle == nullptr)
        return 0;
    return gTable.HandleSize(handle);
}

GSErrCode HostResizeHandle(GSHandle handle, int64_t newSize) {
    // Without the token, like the other handle services.
    return CallWithoutToken(gTable.ResizeHandle, handle, newSize);
}

GSErrCode HostClock(GSType code, void* par) {
    return CallWithToken(gTable.Clock, code, par);
}

GSErrCode HostWait(int32_t milliseconds) {
    // With no clock slot, the calling thread sleeps for the given time and the answer is NoError;
    // otherwise the count goes by address to the host's clock call.
    if (gTable.Clock == nullptr) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return NoError;
    }
    return HostClock(FourCC("WAIT"), &milliseconds);
}

// Named like the host's own entry point, but forwarded through the bound slot with the token, as
// the others are.
GSErrCode ACAPI_Database(GSType code, void* par1, void* par2) {
    return CallWithToken(gTable.Database, code, par1, par2);
}

GSErrCode HostGetElement3DInfo(const API_Guid* guid, Host3DInfoRecord* info) {
    return CallWithToken(gTable.GetElement3DInfo, guid, info);
}

GSErrCode HostGet3DComponent(Host3DComponentRecord* comp) {
    return CallWithToken(gTable.Get3DComponent, comp);
}

GSErrCode HostGetAttributeDefs(int32_t typeID, int16_t index, HostAttributeDefs* defs) {
    return CallWithToken(gTable.GetAttributeDefs, typeID, index, defs);
}

GSErrCode HostDisposeAttributeDefs(HostAttributeDefs* defs) {
    return CallWithoutToken(gTable.DisposeAttributeDefs, defs);
}

GSErrCode ACAPI_Automate(GSType code, void* par1, void* par2) {
    return CallWithToken(gTable.Automate, code, par1, par2);
}

GSErrCode HostLinkElements(const API_Guid* from, const API_Guid* to, int32_t flags) {
    return CallWithToken(gTable.LinkElements, from, to, flags);
}

GSErrCode HostGetLinkedElements(const API_Guid* from, GSHandle* guids) {
    return CallWithToken(gTable.GetLinkedElements, from, guids);
}

GSErrCode HostAttachElementObserver(const API_Guid* guid, uint32_t flags) {
    return CallWithToken(gTable.AttachElementObserver, guid, flags);
}

GSErrCode HostGetPreviousElement(HostElementRecord* elem, HostElementMemo* memo, uint64_t mask,
                                 API_ElementUserData* userData) {
    return CallWithToken(gTable.GetPreviousElement, elem, memo, mask, userData);
}

GSErrCode HostGetConnectedElements(const API_Guid* guid, API_ElemTypeID type, GSHandle* guids,
                                   int32_t filterBits, int32_t variation,
                                   const API_Guid* database) {
    return CallWithToken(gTable.GetConnectedElements, guid, type, guids, filterBits, variation,
                         database);
}

GSErrCode HostSetElementUserData(const API_Guid* guid, const API_ElementUserData* userData) {
    return CallWithToken(gTable.SetElementUserData, guid, userData);
}

GSErrCode HostGetElementUserData(const API_Guid* guid, API_ElementUserData* userData) {
    return CallWithToken(gTable.GetElementUserData, guid, userData);
}

// Sends the token alone.
GSErrCode HostDeselectAll() {
    return CallWithToken(gTable.DeselectAll);
}

GSErrCode HostGetElementDefaults(HostElementRecord* elem, HostElementMemo* memo) {
    return CallWithToken(gTable.GetElementDefaults, elem, memo);
}

GSErrCode HostChangeElementDefaults(const HostElementRecord* elem, const HostElementMemo* memo,
                                    const HostElementRecord* mask) {
    return CallWithToken(gTable.ChangeElementDefaults, elem, memo, mask);
}

GSErrCode HostDecomposeElement(const API_Guid* guid,
                               const API_ElementDecomposerInterface* decomposer) {
    return CallWithToken(gTable.DecomposeElement, guid, decomposer);
}

GSErrCode HostGetElementPolygon(API_ElementPolygon* poly) {
    return CallWithToken(gTable.GetElementPolygon, poly);
}

// Without the token, like the other disposals.
GSErrCode HostDisposeRecordHandles(API_ElementPolygon* poly) {
    return CallWithoutToken(gTable.DisposeRecordHandles, poly);
}

GSErrCode HostDisposeParamHandle(GSHandle params) {
    // A null handle answers NoError without a host call.
    if (params == nullptr)
        return NoError;
    // The handle is given back through the memo disposal: a memo zeroed byte by byte carries
    // params alone, so every other handle field is null.
    HostElementMemo memo;
    std::memset(&memo, 0, sizeof memo);
    memo.params = params;
    return HostDisposeMemo(&memo);
}
