// The host's table of service functions, handed to the plug-in through
// SetImportedFuncAddrs. C ABI: plain function pointers in a fixed slot order.
// Unless a slot says otherwise, the first argument is the token the host gave
// with the initialise call, and the answer is a host error code (0 = done).
// A slot the host leaves empty is null; callers answer APIERR_MISSINGCODE.
// Buffers and records passed in belong to the caller; handles and memos the
// host fills belong to the caller from then on and go back through
// DisposeHandle / DisposeMemo.
#pragma once

#include "acapi/HostTypes.h"

// The plug-in's own resources as the host reads them. GetString copies string
// `index` (from 1) of list `listId` as UTF-16 into buf (cap code units, with
// its terminator); answers 0 or an error code when the list or string is missing.
struct HostResourceModule {
    void* context;
    GSErrCode (*GetString)(void* context, int32_t listId, int32_t index, char16_t* buf,
                           int32_t cap);
};

#ifndef REBARION_HOST_VERSION
#define REBARION_HOST_VERSION 24
#endif

// The named services; new ones are appended at the end.
struct HostNamedServices {
    // --- Environment ---
    // 'ISSG' par1: bool* suspend groups on; 'GLIB' par1: GSHandle* of API_LibraryInfo
    // (caller disposes); 'ALIB' par1: const char* path of a library to add;
    // 'GSPF' par1: API_SpecFolderPars*; 'GSTO' par1: API_StoryInfo* the stories and the
    // current one.
    GSErrCode (*Environment)(HostToken, GSType code, void* par1, void* par2);
    // Path of the plug-in's own file, zero-terminated, into buf of size bytes.
    GSErrCode (*OwnLocation)(HostToken, char* buf, int32_t size);
    // The plug-in's resources; owned by the host.
    const HostResourceModule* (*OwnResourceModule)(HostToken);
    // The host's main window; an opaque value.
    void* (*MainWindow)(HostToken);
    GSErrCode (*KeepInMemory)(HostToken, bool keep);

    // --- Elements ---
    // Fills the record whose header.guid is set.
    GSErrCode (*GetElement)(HostToken, HostElementRecord* elem);
    // Fills memo (cleared by the caller) with the parts in mask that the element
    // has (APIMemoMask_*: polygon, element ID text, parameters); caller disposes it.
    GSErrCode (*GetElementMemo)(HostToken, const API_Guid* guid, HostElementMemo* memo,
                                uint64_t mask);
    // No token: disposes every handle of the memo and clears it.
    GSErrCode (*DisposeMemo)(HostElementMemo* memo);
    // Creates an element from the record and memo; writes its new GUID into elem.
    GSErrCode (*CreateElement)(HostToken, HostElementRecord* elem, const HostElementMemo* memo);
    // Changes the element: the fields of elem whose bytes are set in mask (null:
    // every field) and the memo parts in memoMask.
    GSErrCode (*ChangeElement)(HostToken, const API_Guid* guid, const HostElementRecord* elem,
                               const HostElementRecord* mask, const HostElementMemo* memo,
                               uint64_t memoMask);
    GSErrCode (*DeleteElements)(HostToken, const API_Guid* guids, int32_t count);
    // Answers whether the element passes the filter bits (2: on a visible layer).
    bool (*ElementFilter)(HostToken, const API_Guid* guid, int32_t filterBits);
    // The GUIDs of every element of the type; caller disposes the handle.
    GSErrCode (*GetElementList)(HostToken, API_ElemTypeID type, GSHandle* guids, int32_t filterBits,
                                int32_t reserved);
    // Runs a tool command ('SUSP' toggles suspend groups) on the elements.
    GSErrCode (*ElementTool)(HostToken, const API_Guid* guids, int32_t count, GSType command);

    // --- Library parts ---
    // Finds the part by ownUnID (or index); fills index and names. A part the
    // library list does not hold answers APIERR_BADID.
    GSErrCode (*SearchLibraryPart)(HostToken, HostLibPartRecord* part, bool, bool);
    // Fills the record of the part whose index is set.
    GSErrCode (*GetLibraryPart)(HostToken, HostLibPartRecord* part);

    // --- Attributes ---
    // Fills the attribute of typeID and index: a layer (type 2) its flags and
    // name, a composite (type 5) its name and nComps.
    GSErrCode (*GetAttribute)(HostToken, API_Attribute* attr);
    GSErrCode (*ModifyAttribute)(HostToken, API_Attribute* attr, int32_t reserved);

    // --- Selection ---
    // Fills info and a handle of API_Neig; caller disposes both handles.
    GSErrCode (*GetSelection)(HostToken, API_SelectionInfo* info, GSHandle* neigs,
                              bool onlyEditable, bool inclGroups);

    // --- Undoable commands ---
    // Runs proc(userData) as one named undo step; nested calls run inline.
    GSErrCode (*UndoableCommand)(HostToken, const char16_t* name, UndoableCommandProc proc,
                                 void* userData);

    // --- Process window, point input, messages ---
    // 'IPWD' par1: API_ProcessWindow*; 'SPRP' par1: int32* phase, par2: API_ProcessPhase*;
    // 'SPRV' par1: int32* value; 'IPRV' par1: int32* step; 'CANC' answers non-zero when
    // cancelled; 'CPWD'; 'IPOI' par1: API_GetPointType*; 'DRLI' par1: API_RubberLineInfo*;
    // 'SUCC' par1: API_UCCallbackType* (a dialog item becomes a host control);
    // 'SETD' par1: const API_ToolBoxItem*, opens the tool's settings dialog (answers
    // APIERR_CANCEL when the user cancels, else stores the tool's new default);
    // 'HGEL' par1: const API_HighlightTable* (null clears the highlight), par2: const bool*.
    GSErrCode (*Interface)(HostToken, GSType code, void* par1, void* par2);
    // Shows text as a report; alert: as an alert box.
    GSErrCode (*WriteReport)(HostToken, const char16_t* text, bool alert);

    // --- Goodies ---
    // 'NTOE' par1: HostElementRecord* with header.guid set, fills header.typeID;
    // 'RPAS' par1: HostElementRecord* of the object, par2: int32* flags;
    // 'GSHP' par1: const API_Guid* of a skylight, par2: Geometry::Polygon2DData*
    // (holding no handles) filled with the hole it cuts in its roof (plan).
    GSErrCode (*Goodies)(HostToken, GSType code, void* par1, void* par2);

    // --- Preferences ---
    GSErrCode (*GetPreferences)(HostToken, int32_t* version, int32_t* size, void* data);
    GSErrCode (*SetPreferences)(HostToken, int32_t version, int32_t size, const void* data);

    // --- Notifications and registration ---
    GSErrCode (*CatchElementEvents)(HostToken, ElementEventProc handler);
    GSErrCode (*CatchSelectionChange)(HostToken, SelectionChangeProc handler);
    GSErrCode (*InstallMenuHandler)(HostToken, int32_t menuResID, MenuCommandProc handler);
    // No token: registers menu resource menuResID with the prompts of list promptResID.
    GSErrCode (*RegisterMenu)(int32_t menuResID, int32_t promptResID, int32_t position,
                              int32_t flags);
    GSErrCode (*RegisterModelessWindow)(HostToken, int32_t refId, ModelessWindowProc proc,
                                        uint32_t flags, const API_Guid* guid);
    GSErrCode (*UnregisterModelessWindow)(HostToken, int32_t refId);

    // --- Memory handles (no token) ---
    GSHandle (*NewHandle)(int64_t size);         // zero-filled; null when out of memory
    GSErrCode (*DisposeHandle)(GSHandle handle); // null is accepted
    int64_t (*HandleSize)(GSHandle handle);      // 0 for null, -1 when it cannot be told
    GSErrCode (*ResizeHandle)(GSHandle handle, int64_t newSize); // new bytes are zero

    // --- Dialog kit and shell (no token) ---
    void (*DGResetDialogRectangles)();
    // Shows or hides the modeless window registered under refId.
    GSErrCode (*DGShowModeless)(int32_t refId, int32_t showFlags);
    // Opens path with the shell verb; the stand-in records it.
    int64_t (*ShellOpen)(void* window, const char* verb, const char* path, const char* params,
                         const char* dir, int32_t show);

    // --- Dialog kit: modal dialogs, their items, alerts, file dialogs (no token) ---
    // 'MODL' par1: DGModalDialogPars*; 'ALRT' par1: DGResAlertPars*; 'FDLG' par1:
    // DGFileDialogPars*; item codes par1: DGItemPars* (HostTypes.h). Palettes: 'PNEW'
    // par1: DGPaletteNewPars*, the other palette codes DGPalettePars*. par2, par3:
    // reserved, null. An item call on a dialog that is not open answers APIERR_BADID.
    GSErrCode (*DialogKit)(GSType code, void* par1, void* par2, void* par3);
    // --- Host clock ---
    // 'WAIT' par: const int32_t* milliseconds (>= 0) to wait; 'TIME' par: int64_t* the
    // milliseconds since the host started.
    GSErrCode (*Clock)(HostToken, GSType code, void* par);
    // --- Elements, more ---
    // Changes each listed element as ChangeElement does, with the memo parts
    // that the memo holds (its non-null handles); mask null changes no field.
    // Stops at the first element the host refuses and answers its code.
    GSErrCode (*ChangeElements)(HostToken, const API_Guid* guids, int32_t count,
                                const HostElementRecord* elem, const HostElementMemo* memo,
                                const HostElementRecord* mask);
    // --- Databases (the current one is the floor plan or a detail drawing) ---
    // 'GDAT' par1: API_DatabaseInfo* filled with the current database; 'NDAT' par1:
    // API_DatabaseInfo* (type 3, name, ref) of a new detail database, completed with its
    // databaseUnId; 'CHWD' par1: const API_DatabaseInfo* (type 1, or type 3 and databaseUnId)
    // of the database to make current; 'GDDI' par1: GSHandle* of API_Guid, the detail
    // databases' identifiers (caller disposes); 'GDBI' par1: API_DatabaseInfo* with type and
    // databaseUnId, filled with name and ref; 'RZOM' takes back the current database's zooms
    // since the last reset; 'GOFS' par1: API_Coord* the model offset (added to 3D
    // coordinates to give plan ones); 'CABO' par1: HostElementRecord* with header.guid set,
    // par2: API_Box3D* the element's 3D box. An identifier the host never gave answers
    // APIERR_BADID.
    GSErrCode (*Database)(HostToken, GSType code, void* par1, void* par2);
    // --- The 3D model ---
    // Fills info with the range of the element's bodies; APIERR_BADID for an
    // element that is unknown or has no body.
    GSErrCode (*GetElement3DInfo)(HostToken, const API_Guid* guid, Host3DInfoRecord* info);
    // Fills the member of comp->header.typeID: a body by its number in the
    // model (and makes it the current body), the other kinds by their number
    // within the current body; APIERR_BADINDEX out of range.
    GSErrCode (*Get3DComponent)(HostToken, Host3DComponentRecord* comp);
    // --- Attributes, more ---
    // Fills defs (cleared by the caller) with the attribute's definitions: a
    // composite's skins; the caller gives them back through DisposeAttributeDefs.
    GSErrCode (*GetAttributeDefs)(HostToken, int32_t typeID, int16_t index,
                                  HostAttributeDefs* defs);
    // No token: disposes every handle of defs and clears it.
    GSErrCode (*DisposeAttributeDefs)(HostAttributeDefs* defs);
    // --- Element defaults (the tools' settings) ---
    // Fills elem (header.typeID set; for objects object.libInd 0: the object tool, else
    // that part's default) and memo (may be null; its parameters, caller disposes).
    GSErrCode (*GetElementDefaults)(HostToken, HostElementRecord* elem, HostElementMemo* memo);
    // The part's default parameters as a memo's params handle in *params; the
    // caller hands it back with the memo it puts it in (DisposeMemo).
    GSErrCode (*GetLibraryPartParams)(HostToken, int32_t libInd, GSHandle* params);
    // --- Automation ---
    // 'ZOOM' par1: const API_Box* of the current database (xMin < xMax, yMin < yMax);
    // 'RBLD' redraws the view (par1 ignored); 'SAVE' par1: const API_FileSavePars*, par2:
    // const API_SavePars_Picture*; 'CHWD' as in Database.
    GSErrCode (*Automate)(HostToken, GSType code, void* par1, void* par2);
    // --- Links, observation, notification state ---
    // Links element to to `from` (once; the order of linking is kept). flags: 0.
    GSErrCode (*LinkElements)(HostToken, const API_Guid* from, const API_Guid* to, int32_t flags);
    // The elements linked to `from`, in linking order, as a handle of API_Guid (caller
    // disposes); an element without links answers an empty handle.
    GSErrCode (*GetLinkedElements)(HostToken, const API_Guid* from, GSHandle* guids);
    // Puts the element under observation: its change, edit and delete events reach
    // the element-event handler. flags: 0.
    GSErrCode (*AttachElementObserver)(HostToken, const API_Guid* guid, uint32_t flags);
    // Only inside an element notification: fills elem (header.guid null or the notified
    // element's) with the notified element as it was before the change, memo (may be
    // null) with the parts in mask, userData (may be null) with its user data then;
    // elsewhere answers APIERR_GENERAL.
    GSErrCode (*GetPreviousElement)(HostToken, HostElementRecord* elem, HostElementMemo* memo,
                                    uint64_t mask, API_ElementUserData* userData);
    // The elements of the type connected to the element (skylights, type 44, of a roof)
    // as a handle of API_Guid (caller disposes). filterBits, variation: 0; database: null or
    // the null GUID.
    GSErrCode (*GetConnectedElements)(HostToken, const API_Guid* guid, API_ElemTypeID type,
                                      GSHandle* guids, int32_t filterBits, int32_t variation,
                                      const API_Guid* database);
    // Replaces the element's user data with the record's version and the first dataSize
    // bytes of its handle (the handle stays the caller's).
    GSErrCode (*SetElementUserData)(HostToken, const API_Guid* guid,
                                    const API_ElementUserData* userData);
    // Fills the cleared record with the element's user data in a new handle (caller
    // disposes); an element without user data answers APIERR_GENERAL and no handle.
    GSErrCode (*GetElementUserData)(HostToken, const API_Guid* guid, API_ElementUserData* userData);
    // Empties the current database's selection.
    GSErrCode (*DeselectAll)(HostToken);
    // Changes the tool's default of elem's type: the fields set in mask (null: none) and
    // the memo's parameters (null: none); neither answers APIERR_NOMEMOMASK.
    GSErrCode (*ChangeElementDefaults)(HostToken, const HostElementRecord* elem,
                                       const HostElementMemo* memo, const HostElementRecord* mask);
    // --- Element decomposition and plan outlines ---
    // Hands each part of the element (each plane of a multi-plane roof) to
    // the decomposer in turn, parts in the host's order; answers the first
    // non-zero answer of the decomposer, APIERR_BADID for an element that
    // has no parts.
    GSErrCode (*DecomposeElement)(HostToken, const API_Guid* guid,
                                  const API_ElementDecomposerInterface* decomposer);
    // Fills poly (guid and typeID set by the caller) with the element's plan
    // outline in new handles; the caller gives them back (DisposeRecordHandles).
    GSErrCode (*GetElementPolygon)(HostToken, API_ElementPolygon* poly);
    // No token: disposes the handles the outline record holds and clears them.
    GSErrCode (*DisposeRecordHandles)(API_ElementPolygon* poly);
    // --- Preferences, with the writer's platform sign ---
    // As GetPreferences; platformSign (may be null) gets the sign the record was
    // written with.
    GSErrCode (*GetPreferencesPlatform)(HostToken, int32_t* version, int32_t* size, void* data,
                                        uint16_t* platformSign);
};

constexpr std::size_t HostServiceTableSize = REBARION_HOST_VERSION >= 24 ? 4616 : 4488;

// The whole table: the named services, then room up to the host version's size.
struct HostServiceTable : HostNamedServices {
    void* reserved[(HostServiceTableSize - sizeof(HostNamedServices)) / sizeof(void*)];
};

static_assert(sizeof(HostServiceTable) == HostServiceTableSize,
              "service table size is the host version's");
