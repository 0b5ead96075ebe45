// A tiny plug-in for the stand-in host's tests: the two exports, the entry
// callbacks and a menu whose items each exercise a few services.
#include "TestPluginEntry.h"
#include "acapi/HostServices.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Every service call goes through T(), which reads this table, so SetImportedFuncAddrs must have
// filled it before any entry callback runs.
HostServiceTable g_table;
bool g_ready = false;
// Set in Initialize and cleared in FreeData; it is passed to every service call in between.
HostToken g_token = nullptr;
const HostNamedServices& T() {
    return g_table;
}

constexpr const char* RebarId =
    "{0E02560F-F2D4-4111-B77D-A281F38B95E3}-{F2C5F222-5978-408E-AF31-1F05C8E5C954}";

// The string is widened one char at a time into char16_t, so text comes through as written only
// when it is ASCII.
void Report(const std::string& text) {
    std::u16string u(text.begin(), text.end());
    T().WriteReport(g_token, u.c_str(), true);
}

// The marquee handle is disposed on every path. On success the GUID is taken from the first neig
// in the returned handle, and that handle is then disposed.
bool FirstSelected(API_Guid* guid) {
    API_SelectionInfo info{};
    GSHandle neigs = nullptr;
    const GSErrCode err = T().GetSelection(g_token, &info, &neigs, true, true);
    T().DisposeHandle(info.marquee);
    if (err != NoError || neigs == nullptr) {
        T().DisposeHandle(neigs);
        return false;
    }
    std::memcpy(guid, &reinterpret_cast<API_Neig*>(*neigs)->guid, sizeof *guid);
    T().DisposeHandle(neigs);
    return true;
}

// Reads the first selected object's parameter `name` as a number.
std::string ReadParam(const char* name, bool dispose) {
    API_Guid guid;
    if (!FirstSelected(&guid))
        return "no selection";
    HostElementMemo memo{};
    const GSErrCode err = T().GetElementMemo(g_token, &guid, &memo, APIMemoMask_All);
    if (err != NoError)
        return "memo error " + std::to_string(err);
    std::string out = "missing";
    // The record count is the handle size divided by the record size; for example, 3 records give
    // 3 * sizeof(API_AddParType) bytes.
    const int64_t n = T().HandleSize(memo.params) / static_cast<int64_t>(sizeof(API_AddParType));
    auto* recs = reinterpret_cast<API_AddParType*>(*memo.params);
    for (int64_t i = 0; i < n; ++i)
        if (std::strcmp(recs[i].name, name) == 0) {
            char buf[64];
            if (recs[i].typeMod == API_ParArray)
                std::snprintf(buf, sizeof buf, "%.3f",
                              reinterpret_cast<double*>(*recs[i].value.array)[0]);
            else if (recs[i].typeID == APIParT_CString)
                std::snprintf(buf, sizeof buf, "%c", static_cast<char>(recs[i].value.uStr[0]));
            else
                std::snprintf(buf, sizeof buf, "%.3f", recs[i].value.real);
            out = buf;
        }
    // Menu item 1 calls this with dispose false and item 2 with true, so the two items differ only
    // in whether the memo is given back.
    if (dispose)
        T().DisposeMemo(&memo);
    return out;
}

// Looks up the part by the fixed unique id; if the host does not find it, its error is returned
// and no element is created.
GSErrCode CreateRebar(void*) {
    HostLibPartRecord part{};
    part.typeID = 4;
    std::strcpy(part.ownUnID, RebarId);
    GSErrCode err = T().SearchLibraryPart(g_token, &part, false, false);
    if (err != NoError)
        return err;
    HostElementRecord elem{};
    elem.header.typeID = API_ObjectID;
    elem.header.layer = 1;
    elem.object.libInd = part.index;
    elem.object.pos = {1.0, 2.0};
    return T().CreateElement(g_token, &elem, nullptr);
}

// The rebar creation's result is ignored, and the command answers an error whatever happened.
GSErrCode CreateThenFail(void* data) {
    CreateRebar(data);
    return APIERR_GENERAL;
}

// Creates one rebar in the outer undoable command, then opens a second command inside it and
// returns that inner command's result.
GSErrCode Nested(void* data) {
    std::u16string inner = u"inner";
    CreateRebar(data);
    return T().UndoableCommand(g_token, inner.c_str(), CreateRebar, data);
}

void ProcessWindow() {
    API_ProcessWindow pw{};
    // u"Work" is four char16_t units plus the terminator, which is 10 bytes; likewise u"Fake" at
    // 578.
    std::memcpy(pw.title, u"Work", 10);
    pw.nPhase = 1;
    T().Interface(g_token, FourCC("IPWD"), &pw, nullptr);
    API_ProcessPhase ph{};
    std::memcpy(ph.name, u"Step", 10);
    ph.maxval = 5;
    int32_t phase = 1;
    T().Interface(g_token, FourCC("SPRP"), &phase, &ph);
    // Runs five steps. After each one, a nonzero answer to the check closes the window and reports
    // the step reached; if no check answers nonzero, the window is closed and "done" is reported.
    for (int i = 1; i <= 5; ++i) {
        T().Interface(g_token, FourCC("IPRV"), nullptr, nullptr);
        if (T().Interface(g_token, FourCC("CANC"), nullptr, nullptr) != 0) {
            T().Interface(g_token, FourCC("CPWD"), nullptr, nullptr);
            Report("cancelled at " + std::to_string(i));
            return;
        }
    }
    T().Interface(g_token, FourCC("CPWD"), nullptr, nullptr);
    Report("done");
}

// Draws two segments from the cursor: one 1.0 along x, then one 0.5 along y from that corner. The
// second drawing call's result is returned.
GSErrCode Feedback(const API_RubberLineFeedback* fb) {
    API_RubberLineInfo line{};
    line.c1 = fb->pos;
    line.c2 = {fb->pos.x + 1.0, fb->pos.y, fb->pos.z};
    line.drawFlags = 1;
    T().Interface(g_token, FourCC("DRLI"), &line, nullptr);
    line.c1 = line.c2;
    line.c2 = {fb->pos.x + 1.0, fb->pos.y + 0.5, fb->pos.z};
    return T().Interface(g_token, FourCC("DRLI"), &line, nullptr);
}

void PointInput() {
    API_GetPointType gp{};
    // u"Click" is five units plus the terminator, which is 12 bytes.
    std::memcpy(gp.prompt, u"Click", 12);
    gp.feedback = Feedback;
    const GSErrCode err = T().Interface(g_token, FourCC("IPOI"), &gp, nullptr);
    char buf[64];
    // The flag is 1 only on NoError. gp was zero-initialised, so a refused input reports 0.0 0.0
    // unless the host wrote a position.
    std::snprintf(buf, sizeof buf, "point %d %.1f %.1f", err == NoError ? 1 : 0, gp.pos.x,
                  gp.pos.y);
    Report(buf);
}

GSErrCode LoadLibrary() {
    char path[1024];
    GSErrCode err = T().OwnLocation(g_token, path, sizeof path);
    if (err != NoError)
        return err;
    std::string lib(path);
    // Keeps the directory part of the plug-in's path, up to and including the last '/'. With no
    // '/', rfind gives npos, and npos + 1 wraps to 0, leaving only the file name.
    lib = lib.substr(0, lib.rfind('/') + 1) + "Morvex_Reinforcement.lcf";
    GSHandle list = nullptr;
    err = T().Environment(g_token, FourCC("GLIB"), &list, nullptr);
    if (err != NoError)
        return err;
    const int64_t n = T().HandleSize(list) / static_cast<int64_t>(sizeof(API_LibraryInfo));
    bool found = false;
    for (int64_t i = 0; i < n; ++i)
        found = found || lib == reinterpret_cast<API_LibraryInfo*>(*list)[i].location;
    T().DisposeHandle(list);
    // The library is added only when no loaded library already has this exact location, so
    // repeating menu item 7 adds it at most once.
    if (found)
        return NoError;
    return T().Environment(g_token, FourCC("ALIB"), const_cast<char*>(lib.c_str()), nullptr);
}

GSErrCode RunScriptOnSelection() {
    API_Guid guid;
    if (!FirstSelected(&guid))
        return APIERR_NOSEL;
    HostElementRecord elem{};
    elem.header.guid = guid;
    int32_t flags = 0x10000000;
    return T().Goodies(g_token, FourCC("RPAS"), &elem, &flags);
}

// Every item reports its outcome through Report and the handler always answers NoError; name is
// kept alive for the UndoableCommand calls that use its buffer.
GSErrCode MenuHandler(const API_MenuParams* p) {
    std::u16string name = u"Fake";
    switch (p->itemIndex) {
    case 1:
        Report(ReadParam("strIronID", false));
        break;
    case 2:
        Report(ReadParam("strIronID", true));
        break;
    case 3:
        Report("undo " +
               std::to_string(T().UndoableCommand(g_token, name.c_str(), CreateRebar, nullptr)));
        break;
    case 4:
        Report("undo " +
               std::to_string(T().UndoableCommand(g_token, name.c_str(), CreateThenFail, nullptr)));
        break;
    case 5:
        ProcessWindow();
        break;
    case 6:
        PointInput();
        break;
    case 7:
        Report("library " + std::to_string(LoadLibrary()));
        break;
    case 8: {
        const GSErrCode err = RunScriptOnSelection();
        Report("script " + std::to_string(err) + " listing " + ReadParam("ironListingData", true));
        break;
    }
    case 9:
        T().NewHandle(16);
        break;
    case 10:
        Report("nested " +
               std::to_string(T().UndoableCommand(g_token, name.c_str(), Nested, nullptr)));
        break;
    default:
        break;
    }
    return NoError;
}

// Like an associative update: the elements linked to the notified one follow
// it (deleted with it, else raised by 1), after reading its earlier state.
void FollowLinks(const API_NotifyElementType* n) {
    GSHandle linked = nullptr;
    if (T().GetLinkedElements(g_token, &n->guid, &linked) != NoError)
        return;
    // Handle size divided by the GUID size gives the count. When the count is 0, neither branch
    // runs and the handle is only disposed.
    const int32_t count = static_cast<int32_t>(T().HandleSize(linked) / sizeof(API_Guid));
    const auto* guids = reinterpret_cast<const API_Guid*>(*linked);
    // For notification 5 the linked elements are deleted. For any other notification the notified
    // element's earlier state is read first, then each linked object is raised by 1.0, with the
    // mask set so only object.level is changed.
    if (count > 0 && n->notifID == 5) {
        Report("deleted linked " + std::to_string(T().DeleteElements(g_token, guids, count)));
    } else if (count > 0) {
        HostElementRecord before{};
        const GSErrCode err = T().GetPreviousElement(g_token, &before, nullptr, 0, nullptr);
        char buf[96];
        std::snprintf(buf, sizeof buf, "previous %d begin %.3f %.3f", static_cast<int>(err),
                      before.wall.begC.x, before.wall.begC.y);
        Report(buf);
        for (int32_t i = 0; i < count; ++i) {
            HostElementRecord obj{}, mask{};
            obj.header.guid = guids[i];
            T().GetElement(g_token, &obj);
            obj.object.level += 1.0;
            HOST_ELEMENT_MASK_SET(mask, object, level);
            T().ChangeElement(g_token, &guids[i], &obj, &mask, nullptr, 0);
        }
    }
    T().DisposeHandle(linked);
}

GSErrCode ElementEvent(const API_NotifyElementType* n) {
    Report("event " + std::to_string(n->notifID) + " type " + std::to_string(n->typeID));
    FollowLinks(n);
    return NoError;
}

GSErrCode SelectionChange(const API_Neig*) {
    Report("selection changed");
    return NoError;
}

GSErrCode Palette(int32_t refId, int32_t message, int64_t) {
    Report("palette " + std::to_string(refId) + " " + std::to_string(message));
    return NoError;
}

// Declines with 0 unless applicationID is 1; otherwise it names the add-on, asks to stay in
// memory, and answers 2.
int32_t CheckEnvironment(API_EnvirParams* env) {
    if (env->applicationID != 1)
        return 0;
    std::memcpy(env->addOnName, u"Fake", 10);
    T().KeepInMemory(g_token, true);
    return 2;
}

GSErrCode RegisterInterface() {
    T().RegisterMenu(100, 100, 0, 1);
    return NoError;
}

// Registers in order and stops at the first error, returning it. Window 77 registered here is the
// one FreeData unregisters.
GSErrCode Initialize(HostToken token) {
    g_token = token;
    API_Guid guid = {0x12345678, 1, 2, 3, 4, {5, 6, 7, 8, 9, 10}};
    GSErrCode err = T().InstallMenuHandler(g_token, 100, MenuHandler);
    if (err == NoError)
        err = T().CatchElementEvents(g_token, ElementEvent);
    if (err == NoError)
        err = T().CatchSelectionChange(g_token, SelectionChange);
    if (err == NoError)
        err = T().RegisterModelessWindow(g_token, 77, Palette, 0x97, &guid);
    return err;
}

GSErrCode FreeData() {
    T().UnregisterModelessWindow(g_token, 77);
    g_token = nullptr;
    return NoError;
}

} // namespace

EXPORT GSErrCode GetExportedFuncAddrs(AddOnEntryRecord* rec) {
    FillTestEntryRecord(rec, CheckEnvironment, RegisterInterface, Initialize, FreeData);
    return NoError;
}

// Copies the host's whole table by value, so later calls do not depend on the caller's storage.
EXPORT GSErrCode SetImportedFuncAddrs(const HostServiceTable* table) {
    std::memcpy(&g_table, table, sizeof g_table);
    g_ready = true;
    return NoError;
}
