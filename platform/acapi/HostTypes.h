// Records, error codes and four-character codes of the host's add-on interface
// as the plug-in and the stand-in host exchange them. Plain C layout: both
// sides are built from this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

using GSErrCode = int32_t;
using GSType = uint32_t;

// Host memory handle: a pointer to the block's pointer, so the block can move
// on resize. Handles are made, resized and disposed only by the host's
// handle services, which keep count of what is alive.
using GSHandle = char**;
using GSPtr = char*;

constexpr GSErrCode NoError = 0;
constexpr GSErrCode APIERR_GENERAL = static_cast<GSErrCode>(0x81060001u);
constexpr GSErrCode APIERR_NOSEL = static_cast<GSErrCode>(0x810600ceu);
constexpr GSErrCode APIERR_MISSINGCODE = static_cast<GSErrCode>(0x81060387u);
constexpr GSErrCode APIERR_NOTMINE = static_cast<GSErrCode>(0x81060385u);
constexpr GSErrCode APIERR_NOMEMOMASK = static_cast<GSErrCode>(0x81060068u);
constexpr GSErrCode APIERR_BADID = static_cast<GSErrCode>(0x81060012u);
constexpr GSErrCode APIERR_BADINDEX = static_cast<GSErrCode>(0x81060010u);
constexpr GSErrCode APIERR_CANCEL = static_cast<GSErrCode>(0x81060390u);
constexpr GSErrCode APIERR_MEMFULL = static_cast<GSErrCode>(0x81060002u);
// The element lies on a locked layer: the host refuses to change or delete it.
constexpr GSErrCode APIERR_LOCKEDLAY = static_cast<GSErrCode>(0x81060074u);
// A record or handle passed in does not hold what its fields say.
constexpr GSErrCode APIERR_BADPARS = static_cast<GSErrCode>(0x81060004u);

// Four ASCII letters packed into 32 bits, first letter highest.
constexpr GSType FourCC(const char (&s)[5]) {
    return (static_cast<GSType>(static_cast<unsigned char>(s[0])) << 24) |
           (static_cast<GSType>(static_cast<unsigned char>(s[1])) << 16) |
           (static_cast<GSType>(static_cast<unsigned char>(s[2])) << 8) |
           static_cast<GSType>(static_cast<unsigned char>(s[3]));
}

struct API_Guid {
    uint32_t time_low;
    uint16_t time_mid;
    uint16_t time_hi_and_version;
    uint8_t clock_seq_hi_and_reserved;
    uint8_t clock_seq_low;
    uint8_t node[6];
};

inline bool operator==(const API_Guid& a, const API_Guid& b) {
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    for (std::size_t i = 0; i < sizeof(API_Guid); ++i)
        if (pa[i] != pb[i])
            return false;
    return true;
}
inline bool operator!=(const API_Guid& a, const API_Guid& b) {
    return !(a == b);
}

constexpr API_Guid APINULLGuid = {0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0}};

struct API_Coord {
    double x;
    double y;
};

struct API_Coord3D {
    double x;
    double y;
    double z;
};

// A segment of the plan from s1 to s2.
struct API_Sector {
    API_Coord s1;
    API_Coord s2;
};

// One arc of a memo polygon: the edge from vertex begIndex to vertex endIndex
// (memo numbering, from 1) bends by arcAngle, counter-clockwise when positive.
struct PolyArcRec {
    int32_t begIndex;
    int32_t endIndex;
    double arcAngle;
};

// Element types, in the host's numbering.
enum API_ElemTypeID : int32_t {
    API_ZombieElemID = 0,
    API_WallID = 1,
    API_ColumnID = 2,
    API_BeamID = 3,
    API_WindowID = 4,
    API_DoorID = 5,
    API_ObjectID = 6,
    API_LampID = 7,
    API_SlabID = 8,
    API_RoofID = 9,
    API_MeshID = 10,
    API_DimensionID = 11,
    API_TextID = 15,
    API_LineID = 18,
    API_DetailID = 27,
    API_ShellID = 40,
    API_SkylightID = 44,
};

struct API_Elem_Head {
    API_ElemTypeID typeID;
    API_Guid guid;
    int16_t layer;    // layer attribute index
    int16_t floorInd; // story index
    int32_t reserved;
    API_Guid groupGuid; // the group the element belongs to; null for none
};

// The fields of a placed library object.
struct API_ObjectType {
    int32_t libInd;
    API_Coord pos;
    double level;
    double angle;
    double xRatio;
    double yRatio;
    bool reflected;
};

// Sizes of the plan polygon an element keeps in its memo.
struct API_Polygon {
    int32_t nCoords;   // coordinates, numbered from 1
    int32_t nSubPolys; // contours: the outline, then the holes
    int32_t nArcs;
};

// Structure kinds of a wall.
constexpr int32_t API_BasicStructure = 0;
constexpr int32_t API_CompositeStructure = 1;
constexpr int32_t API_ProfileStructure = 2;

// Geometry kinds of a wall.
constexpr int32_t APIWtyp_Normal = 0;
constexpr int32_t APIWtyp_Trapez = 1;
constexpr int32_t APIWtyp_Poly = 2;

struct API_WallType {
    API_Coord begC;
    API_Coord endC;
    double angle; // signed arc angle; 0 for a straight wall
    double thickness;
    double height;
    double bottomOffset; // base above the story's level
    double offsetFromOutside;
    double slantAlpha; // pi/2: vertical
    double slantBeta;
    int32_t referenceLineLocation; // 0 to 5
    int32_t modelElemStructureType;
    int32_t type;      // geometry kind
    int16_t composite; // composite attribute index, with a composite structure
    bool flipped;
    int32_t openingCount;
    API_Polygon poly;
};

struct API_SlabType {
    double level;         // of the reference plane, above the story's level
    double offsetFromTop; // of the reference plane below the top face
    double thickness;
    API_Polygon poly;
};

// Roof classes.
constexpr int32_t API_PlaneRoofID = 0;
constexpr int32_t API_PolyRoofID = 1;

struct API_RoofType {
    int32_t roofClass;     // single- or multi-plane
    API_Coord baseLineBeg; // the pivot line
    API_Coord baseLineEnd;
    double angle; // slope
    bool posSign; // rises to the left of the pivot line's direction when set, else right
    double level; // of the pivot line (on the bottom face), above the story's level
    double thickness;
    int32_t planeCount; // multi-plane roofs
    API_Polygon poly;
};

// A skylight sits in a roof and cuts a hole in it (the memo's polygon).
struct API_SkylightType {
    API_Guid owner; // the roof
    int32_t libInd;
    API_Coord pos;
    double width;
    double length;
    API_Polygon poly;
};

struct API_BeamType {
    API_Coord begC;
    API_Coord endC;
    double level;
    double width;
    double height;
};

struct API_ColumnType {
    API_Coord origoPos;
    double bottomOffset;
    double height;
    double width;
    double depth;
};

// A detail marker on the floor plan naming a detail database.
struct API_DetailType {
    API_Coord pos;
    double angle;
    int32_t databaseId;
};

// One host element: its header and the fields of its type, one member per
// element kind. Only the member of the header's type is meaningful.
struct HostElementRecord {
    API_Elem_Head header;
    API_ObjectType object;
    API_WallType wall;
    API_SlabType slab;
    API_RoofType roof;
    API_SkylightType skylight;
    API_BeamType beam;
    API_ColumnType column;
    API_DetailType detail;
};

// A change mask is a record of the same layout: a field changes only where
// its bytes are set. Every byte 0xFF changes every field; the header's type
// and GUID never change.
#define HOST_ELEMENT_MASK_SET(mask, kind, field)                                                   \
    std::memset(&(mask).kind.field, 0xFF, sizeof((mask).kind.field))
#define HOST_ELEMENT_MASK_SETFULL(mask) std::memset(&(mask), 0xFF, sizeof(mask))

// One additional parameter of a library object.
enum API_AddParID : int32_t {
    APIParT_Integer = 1,
    APIParT_Length = 2,
    APIParT_Angle = 3,
    APIParT_RealNum = 4,
    APIParT_Boolean = 8,
    APIParT_CString = 10,
};

constexpr int API_NameLen = 32;
constexpr int API_UAddParStrLen = 256;

struct API_AddParType {
    API_AddParID typeID;
    int16_t index;
    int16_t flags;
    char name[API_NameLen]; // 8-bit, zero-terminated
    int32_t dim1;           // rows of an array value; 0 for a single value
    int32_t dim2;           // columns of an array value
    union {
        double real;
        char16_t uStr[API_UAddParStrLen];
        GSHandle array; // dim1 x dim2 doubles, or texts back to back each ended by 0
    } value;
    int16_t typeMod; // API_ParSimple: value.real / value.uStr; API_ParArray: value.array
};

constexpr int16_t API_ParSimple = 0;
constexpr int16_t API_ParArray = 2;

// One arc of a memo polygon: from vertex begIndex to vertex endIndex.
struct API_PolyArc {
    int32_t begIndex;
    int32_t endIndex;
    double arcAngle; // signed
};

// An element's variable-length data. Unused handles are null.
struct HostElementMemo {
    GSHandle coords;         // API_Coord, numbered from 1 (slot 0 unused)
    GSHandle pends;          // int32 contour ends; entry 0 is 0
    GSHandle parcs;          // API_PolyArc
    GSHandle params;         // API_AddParType records back to back
    GSHandle elemInfoString; // the element ID text, UTF-16, zero-terminated
    GSHandle reserved[3];
};

// Memo parts. Bits the stand-in keeps nothing for select nothing.
constexpr uint64_t APIMemoMask_Polygon = 0x0000000000000001ULL; // coords, pends, parcs
constexpr uint64_t APIMemoMask_ElemInfoString = 0x0000000000000002ULL;
constexpr uint64_t APIMemoMask_AddPars = 0x0000000000000004ULL; // parameters only
constexpr uint64_t APIMemoMask_All = 0x3fffffffbfffffffULL;
// What the add-on asks for a wall's polygon and for a changed element's polygon.
constexpr uint64_t APIMemoMask_WallPolygon = 0x0000000000000009ULL;
constexpr uint64_t APIMemoMask_ElementPolygon = 0x00000000000c0001ULL;

// One entry of the selection.
struct API_Neig {
    int32_t neigID;
    API_Guid guid;
    int32_t inIndex;
};

struct API_SelectionInfo {
    int32_t typeID; // 0: nothing selected
    int32_t sel_nElem;
    GSHandle marquee; // region coordinates; the receiver disposes it
};

constexpr int API_UniLongNameLen = 256;

// A library part: type 4 is an object.
struct HostLibPartRecord {
    int32_t typeID;
    int32_t index;
    char ownUnID[128];
    char16_t docu_UName[API_UniLongNameLen];
    int32_t version;
};

// One loaded library: its location's path.
struct API_LibraryInfo {
    char location[1024];
    int32_t libraryType;
};

struct API_EnvirParams {
    int32_t applicationID; // 1: the expected host
    int32_t version;
    char16_t addOnName[256];
    char16_t addOnDescription[512];
};

struct API_MenuParams {
    int32_t menuResID;
    int32_t itemIndex;
};

// The codes of element events (API_NotifyElementType::notifID) a handler
// acts on; the host may send others.
enum ElementEventCode : int32_t {
    ElementEventChanged = 3, // the element was changed (by a command or the undo)
    ElementEventEdited = 4,  // the user edited the element
    ElementEventDeleted = 5, // the element was deleted
};

// What the element-event handler receives.
struct API_NotifyElementType {
    int32_t notifID; // an ElementEventCode, or another code
    API_Guid guid;
    API_ElemTypeID typeID;
};

// Layer attributes (type 2).
constexpr int32_t API_LayerID = 2;
constexpr uint32_t APILay_Locked = 0x2;
constexpr uint32_t APILay_Hidden = 0x1;

struct API_Attribute {
    int32_t typeID;
    int16_t index;
    uint32_t flags;
    char name[256];
    int16_t nComps; // composites (type 5): the number of skins
};

// Process window ('IPWD', 'SPRP', 'SPRV'/'IPRV', 'CANC', 'CPWD').
struct API_ProcessWindow {
    char16_t title[256];
    int32_t nPhase;
};
struct API_ProcessPhase {
    char16_t name[256];
    int32_t maxval;
    bool showPercent;
};

// Point input ('IPOI') and its rubber-line feedback ('DRLI').
struct API_RubberLineInfo {
    API_Coord3D c1;
    API_Coord3D c2;
    int32_t drawFlags;
};
struct API_RubberLineFeedback {
    API_Coord3D pos; // the cursor
};
using RubberLineFeedbackProc = GSErrCode (*)(const API_RubberLineFeedback*);
struct API_GetPointType {
    char16_t prompt[256];
    RubberLineFeedbackProc feedback;
    API_Coord3D pos; // out: the point picked
};

// Entry callbacks and handlers.
using HostToken = void*;
using CheckEnvironmentProc = int32_t (*)(API_EnvirParams*);
using RegisterInterfaceProc = GSErrCode (*)();
using InitializeProc = GSErrCode (*)(HostToken);
using FreeDataProc = GSErrCode (*)();
using MenuCommandProc = GSErrCode (*)(const API_MenuParams*);
using ElementEventProc = GSErrCode (*)(const API_NotifyElementType*);
using SelectionChangeProc = GSErrCode (*)(const API_Neig*);
using ModelessWindowProc = GSErrCode (*)(int32_t refId, int32_t message, int64_t param);
using UndoableCommandProc = GSErrCode (*)(void* userData);

// The entry record the plug-in fills for the host: 120 bytes.
struct AddOnEntryRecord {
    uint32_t versionWord;
    uint32_t pad;
    CheckEnvironmentProc checkEnvironment;
    RegisterInterfaceProc registerInterface;
    InitializeProc initialize;
    FreeDataProc freeData;
    int32_t hostValue;
    char reserved[120 - 4 - 4 - 4 * sizeof(void*) - 4];
};
static_assert(sizeof(AddOnEntryRecord) == 120, "entry record is 120 bytes");

// --- Dialog kit ---
// A modal dialog is a tree of items built from a dialog resource. One callback
// drives it: it gets the message, the dialog (its resource id), the item and
// the caller's data; on a click, an item number answered closes the dialog
// with that item.
struct HostResourceModule;

constexpr int16_t DG_MSG_INIT = 1;
constexpr int16_t DG_MSG_CLICK = 4;
constexpr int16_t DG_MSG_CHANGE = 6;
constexpr int16_t DG_OK = 1;
constexpr int16_t DG_CANCEL = 2;
constexpr int32_t DG_ALL_ITEMS = 0;    // list view: every list item
constexpr int32_t DG_LIST_BOTTOM = -1; // list view: insert after the last item

using DGUserData = intptr_t;
using DGDialCallBack = int16_t (*)(int16_t message, int16_t dialId, int16_t item,
                                   DGUserData userData);

// 'MODL': runs the dialog; result is the item that closed it (0 when it could
// not run).
struct DGModalDialogPars {
    const HostResourceModule* module;
    int32_t resId;
    DGDialCallBack handler;
    DGUserData userData;
    int16_t result;
};

// Every item call ('GTXT', 'STXT', 'GVAL', 'SVAL', 'SVIS', 'ENAB', 'RDRW' and
// the list-view codes 'LV..'); each code reads the fields it names.
struct DGItemPars {
    int16_t dialId;
    int16_t item;
    int32_t listItem;     // list view row from 1, DG_ALL_ITEMS or DG_LIST_BOTTOM
    int32_t value;        // value; 1 / 0 for visible and enabled; width
    int32_t value2;       // height
    const char16_t* text; // text to set, zero-terminated
    char16_t* buf;        // text read, with its terminator, into cap units
    int32_t cap;
    int32_t length;   // out: length of the text read, without the terminator
    const char* path; // picture file of a list view row (UTF-8)
};

// 'ALRT': shows the alert resource; result is the button pressed (from 1).
struct DGResAlertPars {
    const HostResourceModule* module;
    int32_t resId;
    int16_t result;
};

// 'FDLG': a file dialog (type 4: save). The chosen path (UTF-8) goes into
// path; the answer is APIERR_CANCEL when the user cancelled.
struct DGFileDialogPars {
    int32_t type;
    const char16_t* const* filters; // filter texts such as u"*.txt"
    int32_t filterCount;
    char* path;
    int32_t cap;
};

// 'SUCC' of the Interface service: turns a dialog's user item into a host
// control (type 18: the layer pop-up, whose value is a layer index).
constexpr int32_t APIUserControlType_Layer = 18;
struct API_UCCallbackType {
    int32_t typeID;
    int16_t dialogID;
    int16_t itemID;
};

// --- Dialog kit: modeless palettes ---
// A palette is a modeless window of items that the kit builds item by item.
// The host sends the palette's events to the event procedure given when it
// was made, once event processing has begun ('PBEG').

// Kinds of palette items.
constexpr int32_t DG_PALETTE_ICONBUTTON = 1;
constexpr int32_t DG_PALETTE_PUSHMENUCHECK = 2;
constexpr int32_t DG_PALETTE_LEFTTEXT = 3;
constexpr int32_t DG_PALETTE_CENTERTEXT = 4;

// Palette events.
constexpr int32_t DG_EVENT_OPENED = 1;          // first shown after it was made
constexpr int32_t DG_EVENT_CLOSE_REQUESTED = 2; // the close box; accepted: 1 to close
constexpr int32_t DG_EVENT_RESIZE_ENTERED = 3;
constexpr int32_t DG_EVENT_RESIZING = 4;
constexpr int32_t DG_EVENT_RESIZED = 5; // width, height: the new client size
constexpr int32_t DG_EVENT_RESIZE_EXITED = 6;
constexpr int32_t DG_EVENT_TOOLTIP = 7;          // item; the tooltip goes into buf
constexpr int32_t DG_EVENT_BUTTON_CLICKED = 8;   // item
constexpr int32_t DG_EVENT_PUSHMENU_CHANGED = 9; // item; stateChange: the check changed

struct DGPanelEvent {
    int32_t kind;
    int16_t dialId;
    int16_t item;
    int16_t width; // client size after a resize
    int16_t height;
    int32_t stateChange;
    char16_t* buf; // tooltip text with its terminator, cap units
    int32_t cap;
    int32_t length;   // out: tooltip length; -1: no tooltip
    int32_t accepted; // out: close request accepted
};
using DGPanelEventProc = void (*)(void* userData, DGPanelEvent* event);

// 'PNEW': makes a palette linked to the modeless window registered with the
// same GUID; dialId is answered.
struct DGPaletteNewPars {
    int16_t x, y;          // position
    int16_t width, height; // client size
    API_Guid guid;
    int32_t growType; // 3: resizable
    int32_t closeType;
    int32_t captionType;
    int32_t frameType;
    int32_t specialFeatures;
    DGPanelEventProc proc;
    void* userData;
    int16_t dialId; // out
};

// Every other palette code; each reads the fields it names.
// Palette: 'PDEL' destroys it; 'PTTL' text: the title; 'PMIN' width, height:
// the minimum client size; 'PBEG' begins event processing; 'PSHW' value: show
// flags; 'PHID' hides; 'PVIS' out value: 1 visible; 'PSIZ' out width, height:
// the client size; 'PSHI', 'PENI', 'PDII', 'PRDI': show, enable, disable,
// redraw every item.
// Items: 'IADD' kind, x, y, width, height, value (icon), form, frame, vAlign,
// truncation, fontSize, text; out item; 'ISHW' value 1 show / 0 hide; 'IENA'
// value 1 enable / 0 disable; 'IGET' out value: visible, value2: enabled;
// 'IPOS' x, y, width, height; 'ITXT' text; 'IRDW' redraws.
// Push menus: 'MADD' value: the icon of a new menu item; 'MSEL' value: select
// menu item (from 1); 'MGET' out value: selected item, value2: 1 checked;
// 'MCHK' value 1 check / 0 uncheck.
struct DGPalettePars {
    int16_t dialId;
    int16_t item;
    int32_t kind;
    int16_t x, y;
    int16_t width, height;
    int32_t value;
    int32_t value2;
    const char16_t* text;
    int32_t form;
    int32_t frame;
    int32_t vAlign;
    int32_t truncation;
    int32_t fontSize;
};

// --- An element's 3D model ---
// The range of an element's bodies in the host's 3D model (numbered from 1).
struct Host3DInfoRecord {
    int32_t fbody;
    int32_t lbody;
};

// Component kinds of the 3D model. A body is fetched by its number in the
// whole model; the polygons, polygon edges, edges, vertices and vectors
// after it are numbered from 1 within the body fetched last.
constexpr int32_t API_BodyID = 1;
constexpr int32_t API_PgonID = 2;
constexpr int32_t API_PedgID = 3;
constexpr int32_t API_EdgeID = 4;
constexpr int32_t API_VertID = 5;
constexpr int32_t API_VectID = 6;

struct API_Component3DHeader {
    int32_t typeID; // API_BodyID ...
    int32_t index;
};

// A body: its counts and the 3 x 4 matrix (rows tmx[0..3], tmx[4..7],
// tmx[8..11]) that takes its vertices and vectors into model coordinates.
struct API_BodyType {
    int32_t nVert;
    int32_t nEdge;
    int32_t nPgon;
    double tmx[12];
};
// A polygon: its normal (a vector number, negative when the polygon's normal
// is that vector reversed) and its polygon edges fpedg .. lpedg.
struct API_PgonType {
    int32_t ivect;
    int32_t fpedg;
    int32_t lpedg;
};
// A polygon edge: a signed edge number (negative: the edge runs from vert2 to
// vert1), 0 between a polygon's contours.
struct API_PedgType {
    int32_t pedg;
};
struct API_EdgeType {
    int32_t vert1;
    int32_t vert2;
};
struct API_VertType {
    double x, y, z;
};
struct API_VectType {
    double x, y, z;
};

// One component; the member of header.typeID is filled.
struct Host3DComponentRecord {
    API_Component3DHeader header;
    API_BodyType body;
    API_PgonType pgon;
    API_PedgType pedg;
    API_EdgeType edge;
    API_VertType vert;
    API_VectType vect;
};

// --- Composite structures (attribute type 5) ---
constexpr int32_t API_CompWallID = 5;
// The core flag of a skin's flag word.
constexpr uint16_t APICWallComp_Core = 0x0002;

// One skin of a composite, from the outside face in.
struct API_CWallComponent {
    double fillThick;
    uint16_t flagBits;
};

// What GetAttributeDefs fills: for a composite, a handle of nComps
// API_CWallComponent records. Unused handles are null.
struct HostAttributeDefs {
    GSHandle cwall_compItems;
    GSHandle reserved[3];
};

// --- Environment: special folders ---
// 'GSPF' par1: the folder's code in, its path (UTF-8, zero-terminated) out.
constexpr int32_t API_TemporaryFolderID = 7;
struct API_SpecFolderPars {
    int32_t folderID;
    char path[1024];
};

// --- Stories and databases ---
// 'GSTO': the story range and the current story.
struct API_StoryInfo {
    int16_t firstStory;
    int16_t lastStory;
    int16_t actStory;
};

// 'CABO': an element's 3D box.
struct API_Box3D {
    double xMin, yMin, zMin;
    double xMax, yMax, zMax;
};

// --- Databases and automation ---
// Database types: the floor plan and detail drawings.
constexpr int32_t APIWind_FloorPlanID = 1;
constexpr int32_t APIWind_DetailID = 3;
constexpr int API_DatabaseNameLen = 256; // 255 UTF-16 code units and a terminator

// One database of the project. databaseUnId is its 16-byte identifier, as the
// host gives it ('NDAT', 'GDDI', 'GDAT'); name and ref are zero-terminated.
struct API_DatabaseInfo {
    int32_t typeID;
    int32_t reserved;
    API_Guid databaseUnId;
    char16_t name[API_DatabaseNameLen];
    char16_t ref[API_DatabaseNameLen];
};

// A plan rectangle ('ZOOM').
struct API_Box {
    double xMin;
    double yMin;
    double xMax;
    double yMax;
};

// 'SAVE': where to write and in which file type (25: a JPEG picture of the
// current window); path is UTF-8, zero-terminated.
constexpr int32_t APIFType_JPEGFile = 25;
struct API_FileSavePars {
    int32_t fileTypeID;
    char path[1024];
};

// 'SAVE' of a picture: the colour-depth code and three flags.
struct API_SavePars_Picture {
    int32_t colorDepth;
    bool flag1;
    bool flag2;
    bool flag3;
};

// --- Element user data ---
// A versioned block of bytes kept with an element: the data version in the
// low half of versionWord, the platform sign ('WW' 0x5757) in the high half.
// dataSize 0 stands for the handle's whole size.
struct API_ElementUserData {
    uint32_t versionWord;
    int32_t dataSize;
    GSHandle dataHdl;
};
// --- Element decomposer, element polygons, highlight, tool settings ---
// A part of a decomposed element, three words as the host numbers it; stable
// while the element lives.
struct API_ElemPartId {
    int32_t words[3];
};

// The plug-in's side of the element decomposer: the host calls ProcessPart
// once per part, with context as given, the decomposed element's GUID, the
// part's id, and the part as an element of its own (a plane of a multi-plane
// roof is a single-plane roof). The record and memo belong to the host and
// live only during the call. The answer is the plug-in's (0 goes on; any
// other stops the decomposition, which then answers it).
struct API_ElementDecomposerInterface {
    void* context;
    GSErrCode (*ProcessPart)(void* context, const API_Guid* element, const API_ElemPartId* partId,
                             const HostElementRecord* part, const HostElementMemo* partMemo);
};

// An element's plan outline as the host hands it out: poly gives the counts,
// the handles the memo polygon's parts (coords from 1, contour ends with
// entry 0 = 0, arcs from 0; parcs null without arcs). The receiver gives the
// handles back through DisposeRecordHandles.
struct API_ElementPolygon {
    API_Guid guid;
    API_ElemTypeID typeID;
    API_Polygon poly;
    GSHandle coords;
    GSHandle pends;
    GSHandle parcs;
};

struct API_RGBAColor {
    double f_red;
    double f_green;
    double f_blue;
    double f_alpha;
};

// 'HGEL' of the Interface service: the elements to show highlighted.
struct API_HighlightEntry {
    API_Guid guid;
    API_RGBAColor color;
};
struct API_HighlightTable {
    const API_HighlightEntry* entries;
    int32_t count;
};

// 'SETD' of the Interface service: the tool whose settings dialog opens
// (16 bytes; the object tool is type 6, variation 'SYMB').
struct API_ToolBoxItem {
    API_ElemTypeID typeID;
    GSType variationID;
    int64_t reserved;
};
static_assert(sizeof(API_ToolBoxItem) == 16, "the tool record is 16 bytes");

// The platform sign the host keeps with a preferences record ('WW' here).
constexpr uint16_t HostPlatformSign = 0x5757;
