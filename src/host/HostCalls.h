// The add-on's calls to the host: thin wrappers over the host's service table
// (acapi/HostServices.h). Each passes the add-on's token first (menu
// registration and the handle services take none) and answers the host's
// code, or APIERR_MISSINGCODE when the host left the slot empty.
#pragma once

#include "acapi/HostServices.h"

namespace GS {
class UniString;
}

// Copies the host's table (as much of it as this host version knows) and
// marks the add-on ready.
void BindHostServices(const HostServiceTable* table);
bool HostServicesReady();
const HostNamedServices& HostTable();

void SetHostToken(HostToken token);
HostToken GetHostToken();

// Environment
[[nodiscard]] GSErrCode HostEnvironment(GSType code, void* par1 = nullptr, void* par2 = nullptr);
[[nodiscard]] GSErrCode HostOwnLocation(char* buf, int32_t size);
// Null when the host gives none; then a line on standard error says so, since
// no alert can be shown (callers must not open dialogs or alerts with null).
[[nodiscard]] const HostResourceModule* HostOwnResourceModule();
[[nodiscard]] void* HostMainWindow();
[[nodiscard]] GSErrCode HostKeepInMemory(bool keep);

// Elements
[[nodiscard]] GSErrCode HostGetElement(HostElementRecord* elem);
// The element guid names, into *elem (cleared first); the host's code.
[[nodiscard]] GSErrCode ReadElement(const API_Guid& guid, HostElementRecord* elem);
[[nodiscard]] GSErrCode HostGetElementMemo(const API_Guid* guid, HostElementMemo* memo,
                                           uint64_t mask);
[[nodiscard]] GSErrCode HostDisposeMemo(HostElementMemo* memo);
// Gives back what *memo holds and reads the guid's memo into it anew; the host's code.
[[nodiscard]] GSErrCode ReadElementMemoAnew(const API_Guid& guid, HostElementMemo* memo,
                                            uint64_t mask);
[[nodiscard]] GSErrCode HostCreateElement(HostElementRecord* elem, const HostElementMemo* memo);
// Changes every field of elem and the memo parts in memoMask.
[[nodiscard]] GSErrCode HostChangeElement(const API_Guid* guid, const HostElementRecord* elem,
                                          const HostElementMemo* memo, uint64_t memoMask);
// Changes the element elem names: the fields set in mask and the memo parts in memoMask.
[[nodiscard]] GSErrCode HostChangeElement(const HostElementRecord* elem,
                                          const HostElementRecord* mask,
                                          const HostElementMemo* memo, uint64_t memoMask);
// Changes each listed element: the fields set in mask and the parts the memo holds.
[[nodiscard]] GSErrCode HostChangeElements(const API_Guid* guids, int32_t count,
                                           const HostElementRecord* elem,
                                           const HostElementMemo* memo,
                                           const HostElementRecord* mask);
// The part's default parameters as a memo's params handle.
[[nodiscard]] GSErrCode HostGetLibraryPartParams(int32_t libInd, GSHandle* params);
[[nodiscard]] GSErrCode HostDeleteElements(const API_Guid* guids, int32_t count);
[[nodiscard]] bool HostElementFilter(const API_Guid* guid, int32_t filterBits);
[[nodiscard]] GSErrCode HostGetElementList(API_ElemTypeID type, GSHandle* guids, int32_t filterBits,
                                           int32_t reserved);
[[nodiscard]] GSErrCode HostElementTool(const API_Guid* guids, int32_t count, GSType command);

// Library parts
[[nodiscard]] GSErrCode HostSearchLibraryPart(HostLibPartRecord* part, bool p1, bool p2);
[[nodiscard]] GSErrCode HostGetLibraryPart(HostLibPartRecord* part);

// Attributes
[[nodiscard]] GSErrCode HostGetAttribute(API_Attribute* attr);
[[nodiscard]] GSErrCode HostModifyAttribute(API_Attribute* attr, int32_t reserved);

// Selection
[[nodiscard]] GSErrCode HostGetSelection(API_SelectionInfo* info, GSHandle* neigs,
                                         bool onlyEditable, bool inclGroups);

// Undoable commands
[[nodiscard]] GSErrCode HostUndoableCommand(const char16_t* name, UndoableCommandProc proc,
                                            void* userData);

// Process window, point input, messages
[[nodiscard]] GSErrCode HostInterface(GSType code, void* par1 = nullptr, void* par2 = nullptr);
[[nodiscard]] GSErrCode HostWriteReport(const char16_t* text, bool alert);
[[nodiscard]] GSErrCode HostWriteReport(const GS::UniString& text, bool alert);

// Goodies
[[nodiscard]] GSErrCode HostGoodies(GSType code, void* par1 = nullptr, void* par2 = nullptr);

// Preferences
[[nodiscard]] GSErrCode HostGetPreferences(int32_t* version, int32_t* size, void* data);
// As HostGetPreferences, with the platform sign the record was written with.
[[nodiscard]] GSErrCode HostGetPreferencesPlatform(int32_t* version, int32_t* size, void* data,
                                                   uint16_t* platformSign);
[[nodiscard]] GSErrCode HostSetPreferences(int32_t version, int32_t size, const void* data);

// Notifications and registration
[[nodiscard]] GSErrCode HostCatchElementEvents(ElementEventProc handler);
[[nodiscard]] GSErrCode HostCatchSelectionChange(SelectionChangeProc handler);
[[nodiscard]] GSErrCode HostInstallMenuHandler(int32_t menuResID, MenuCommandProc handler);
[[nodiscard]] GSErrCode HostRegisterMenu(int32_t menuResID, int32_t promptResID, int32_t position,
                                         int32_t flags);
[[nodiscard]] GSErrCode HostRegisterModelessWindow(int32_t refId, ModelessWindowProc proc,
                                                   uint32_t flags, const API_Guid* guid);
[[nodiscard]] GSErrCode HostUnregisterModelessWindow(int32_t refId);

// Memory handles (no token)
[[nodiscard]] GSHandle HostNewHandle(int64_t size);
[[nodiscard]] GSErrCode HostDisposeHandle(GSHandle handle);
// 0 for null; -1 when the host cannot tell the size (a failed read).
[[nodiscard]] int64_t HostHandleSize(GSHandle handle);
[[nodiscard]] GSErrCode HostResizeHandle(GSHandle handle, int64_t newSize);

// Automation ('ZOOM', 'RBLD', 'SAVE', 'CHWD'); databases: ACAPI_Database below
[[nodiscard]] GSErrCode ACAPI_Automate(GSType code, void* par1 = nullptr, void* par2 = nullptr);

// Links, observation, previous state, connected elements, user data, selection
[[nodiscard]] GSErrCode HostLinkElements(const API_Guid* from, const API_Guid* to, int32_t flags);
[[nodiscard]] GSErrCode HostGetLinkedElements(const API_Guid* from, GSHandle* guids);
[[nodiscard]] GSErrCode HostAttachElementObserver(const API_Guid* guid, uint32_t flags);
[[nodiscard]] GSErrCode HostGetPreviousElement(HostElementRecord* elem, HostElementMemo* memo,
                                               uint64_t mask, API_ElementUserData* userData);
[[nodiscard]] GSErrCode HostGetConnectedElements(const API_Guid* guid, API_ElemTypeID type,
                                                 GSHandle* guids, int32_t filterBits,
                                                 int32_t variation, const API_Guid* database);
[[nodiscard]] GSErrCode HostSetElementUserData(const API_Guid* guid,
                                               const API_ElementUserData* userData);
[[nodiscard]] GSErrCode HostGetElementUserData(const API_Guid* guid, API_ElementUserData* userData);
[[nodiscard]] GSErrCode HostDeselectAll();

// Element defaults
[[nodiscard]] GSErrCode HostGetElementDefaults(HostElementRecord* elem, HostElementMemo* memo);
[[nodiscard]] GSErrCode HostChangeElementDefaults(const HostElementRecord* elem,
                                                  const HostElementMemo* memo,
                                                  const HostElementRecord* mask);
// Element decomposition and plan outlines
[[nodiscard]] GSErrCode HostDecomposeElement(const API_Guid* guid,
                                             const API_ElementDecomposerInterface* decomposer);
[[nodiscard]] GSErrCode HostGetElementPolygon(API_ElementPolygon* poly);
[[nodiscard]] GSErrCode HostDisposeRecordHandles(API_ElementPolygon* poly);
// Gives back a parameter list (a memo's params handle) with the value arrays
// its records hold; null is accepted.
[[nodiscard]] GSErrCode HostDisposeParamHandle(GSHandle params);

// Host clock
[[nodiscard]] GSErrCode HostClock(GSType code, void* par);
// Waits milliseconds of host time; sleeps for real when the host has no clock.
[[nodiscard]] GSErrCode HostWait(int32_t milliseconds);

// Databases ('GDAT', 'NDAT', 'CHWD', 'GDDI', 'GDBI', 'RZOM', 'GOFS')
[[nodiscard]] GSErrCode ACAPI_Database(GSType code, void* par1 = nullptr, void* par2 = nullptr);

// The 3D model
[[nodiscard]] GSErrCode HostGetElement3DInfo(const API_Guid* guid, Host3DInfoRecord* info);
[[nodiscard]] GSErrCode HostGet3DComponent(Host3DComponentRecord* comp);

// Attribute definitions (composite skins)
[[nodiscard]] GSErrCode HostGetAttributeDefs(int32_t typeID, int16_t index,
                                             HostAttributeDefs* defs);
[[nodiscard]] GSErrCode HostDisposeAttributeDefs(HostAttributeDefs* defs);
