// The dialog kit: modal dialogs run headless from their resources and the
// scenario's scripts, their items, list views, resource alerts, file dialogs,
// and the host controls a dialog item can be turned into ('SUCC').
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"
#include "../dialogs/DialogPlayer.h"
#include "../dialogs/HostControls.h"
#include "../dialogs/PaletteCalls.h"
#include "GS/CharCode.h"

#include <cstring>
#include <filesystem>

namespace hostsim {

namespace {

std::string Id(int32_t id) {
    return std::to_string(id);
}

// The plug-in must pass the module the host gave it.
bool OwnModule(HostInternals& in, const HostResourceModule* module, const char* call) {
    // The module must be the very pointer the host's resources hand out; an equal copy does not
    // count.
    if (module == in.resources.Module())
        return true;
    in.Misuse(std::string(call) + " with a resource module the host did not give");
    return false;
}

// Keeps the dialog on the stack of open dialogs while it runs.
class DialogOnStack {
  public:
    // The dialog is pushed on creation and the last dialog is popped on destruction. Nested
    // dialogs therefore unwind in reverse order, and d must outlive this guard.
    DialogOnStack(HostInternals& in, OpenDialog& d) : in_(in) {
        in_.windows.openDialogs.push_back(&d);
    }
    ~DialogOnStack() { in_.windows.openDialogs.pop_back(); }
    DialogOnStack(const DialogOnStack&) = delete;
    DialogOnStack& operator=(const DialogOnStack&) = delete;

  private:
    HostInternals& in_;
};

GSErrCode ModalDialog(HostInternals& in, DGModalDialogPars* p) {
    if (p == nullptr || p->handler == nullptr)
        return APIERR_BADPARS;
    // Result is zeroed once the handler is known, so every later failure reports result 0.
    p->result = 0;
    if (!OwnModule(in, p->module, "DGModalDialog"))
        return APIERR_BADPARS;
    // The dialog is looked up by resource id in the plug-in's resources; an unknown id is misuse
    // and BADID.
    const auto res = in.resources.dialogs.find(p->resId);
    if (res == in.resources.dialogs.end()) {
        in.Misuse("DGModalDialog: the plug-in's resources have no dialog " + Id(p->resId));
        return APIERR_BADID;
    }
    OpenDialog d(res->second, p->handler, p->userData);
    DialogOnStack onStack(in, d);
    const std::string name = "dialog " + Id(d.resId);
    in.journal.Log(name + " \"" + d.title + "\" opened");

    // The record's result and script line stay 0 until a script or the dialog itself sets them.
    DialogRecord record{"dialog", d.resId, 0, 0};
    // Scripts are taken in queue order, one per dialog opened. The front script is popped even
    // when it turns out to belong to another dialog.
    const bool scripted = !in.script.dialogs.empty();
    DialogScript script;
    if (scripted) {
        script = std::move(in.script.dialogs.front());
        in.script.dialogs.pop_front();
        record.scriptLine = script.line;
    }
    // Init is sent before the script is checked, so the handler's init runs even when the dialog
    // ends with Cancel. If the handler closes the dialog during init, the script is consumed but
    // not played.
    SendDialogMessage(in, d, DG_MSG_INIT, 0);
    // A script with resId 0 fits any dialog; any other resId must equal the opened dialog's.
    if (!scripted)
        in.AnswerFailed(0, name + " opened with no script queued; closed with Cancel");
    else if (script.resId != 0 && script.resId != d.resId)
        in.AnswerFailed(script.line, "the script is for dialog " + Id(script.resId) + ", but " +
                                         name + " opened; closed with Cancel");
    else if (!d.closed) {
        PlayDialogScript(in, d, script);
        if (!d.closed)
            in.AnswerFailed(script.line,
                            name + " still open when its script ended; closed with Cancel");
    }
    // Every path that leaves the dialog open ends with DG_CANCEL. The call still returns NoError,
    // and the caller reads the outcome from p->result.
    if (!d.closed) {
        d.closed = true;
        d.result = DG_CANCEL;
    }
    record.result = d.result;
    in.journal.dialogs.push_back(record);
    in.journal.Log(name + " closed with " + Id(d.result));
    p->result = d.result;
    return NoError;
}

GSErrCode ResAlert(HostInternals& in, DGResAlertPars* p) {
    if (p == nullptr)
        return APIERR_BADPARS;
    p->result = 0;
    if (!OwnModule(in, p->module, "DGResAlert"))
        return APIERR_BADPARS;
    const auto res = in.resources.alerts.find(p->resId);
    if (res == in.resources.alerts.end()) {
        in.Misuse("DGResAlert: the plug-in's resources have no alert " + Id(p->resId));
        return APIERR_BADID;
    }
    const AlertResource& a = res->second;
    const std::string name = "alert " + Id(a.id) + " \"" + a.title + "\"";
    in.journal.Log(name + " shown: \"" + a.text + "\"");
    // The record starts as button 1 with no script line, which is the answer used when no valid
    // answer is queued.
    DialogRecord record{"alert", a.id, 1, 0};
    if (in.script.alerts.empty()) {
        in.AnswerFailed(0, name + " shown with no answer queued; answered with button 1");
    } else {
        const AlertAnswer answer = in.script.alerts.front();
        in.script.alerts.pop_front();
        record.scriptLine = answer.line;
        // Buttons are numbered from 1. E.g. an alert with 3 buttons given answer 4 falls back to
        // button 1.
        if (answer.button < 1 || answer.button > static_cast<int32_t>(a.buttons.size()))
            in.AnswerFailed(answer.line, name + " has " +
                                             Id(static_cast<int32_t>(a.buttons.size())) +
                                             " buttons, no button " + Id(answer.button) +
                                             "; answered with button 1");
        else
            record.result = answer.button;
    }
    in.journal.dialogs.push_back(record);
    // Record.result is 1-based, so button 2 names buttons[1].
    in.journal.Log(name + " answered with button " + Id(record.result) + " \"" +
                   a.buttons[static_cast<std::size_t>(record.result - 1)] + "\"");
    p->result = static_cast<int16_t>(record.result);
    return NoError;
}

GSErrCode FileDialog(HostInternals& in, DGFileDialogPars* p) {
    if (p == nullptr || p->path == nullptr || p->cap <= 0 || p->filterCount < 0 ||
        (p->filterCount > 0 && p->filters == nullptr))
        return APIERR_BADPARS;
    std::string filters;
    for (int32_t i = 0; i < p->filterCount; ++i)
        filters += (i ? ", " : "") + GS::ConvertToUtf8(U16FromBuffer(p->filters[i], 1024));
    const std::string name = "file dialog (type " + Id(p->type) + ", filters " +
                             (filters.empty() ? "none" : filters) + ")";
    DialogRecord record{"file", 0, 0, 0};
    // With no queued answer, the dialog is cancelled with an empty path and no script line.
    FileAnswer answer{"", true, 0};
    if (in.script.files.empty()) {
        in.AnswerFailed(0, name + " shown with no answer queued; cancelled");
    } else {
        answer = in.script.files.front();
        in.script.files.pop_front();
        record.scriptLine = answer.line;
    }
    // The path needs room for its terminator. With cap 10, a 9-byte path fits, while a 10-byte
    // path is refused and the answer becomes a cancel.
    if (!answer.cancel && answer.path.size() >= static_cast<std::size_t>(p->cap)) {
        in.Misuse(name + ": the path buffer holds " + Id(p->cap) + " bytes, too few for \"" +
                  answer.path + "\"");
        answer.cancel = true;
    }
    // The buffer is emptied first, so a cancelled dialog leaves an empty string.
    p->path[0] = 0;
    if (!answer.cancel) {
        std::memcpy(p->path, answer.path.c_str(), answer.path.size() + 1);
        record.result = 1;
    }
    in.journal.dialogs.push_back(record);
    in.journal.Log(name + (answer.cancel ? " cancelled" : " answered \"" + answer.path + "\""));
    // A cancel, queued or forced, returns APIERR_CANCEL instead of NoError; record.result is 1
    // only for an answered path.
    return answer.cancel ? APIERR_CANCEL : NoError;
}

// --- Items ---

OpenDialog* FindDialog(HostInternals& in, int16_t dialId) {
    // Searches from the newest dialog down, so the topmost open dialog with that resource id wins.
    // Closed dialogs still on the stack are skipped.
    for (auto it = in.windows.openDialogs.rbegin(); it != in.windows.openDialogs.rend(); ++it)
        if ((*it)->resId == dialId && !(*it)->closed)
            return *it;
    return nullptr;
}

bool Fits(const DialogItem& item, std::initializer_list<DialogItemKind> kinds) {
    for (DialogItemKind k : kinds)
        if (item.kind == k)
            return true;
    return false;
}

// A dialog kit call on one item of an open dialog.
struct ItemAccess {
    HostInternals& in;
    const char* code;
    OpenDialog& dialog;
    DialogItem& item;
    DGItemPars& p;

    // Logs the misuse with the code and the item's name and always returns BADPARS.
    GSErrCode Refuse(const std::string& why) const {
        in.Misuse(std::string("dialog kit '") + code + "' on " + dialog.Name(p.item) + ": " + why);
        return APIERR_BADPARS;
    }
    // The list row p.listItem (from 1), or null.
    ListRow* Row() const {
        // List rows are numbered from 1; 0, a negative number or a number past the last row gives
        // null.
        if (p.listItem < 1 || p.listItem > static_cast<int32_t>(item.rows.size()))
            return nullptr;
        return &item.rows[static_cast<std::size_t>(p.listItem - 1)];
    }
};

using K = DialogItemKind;

GSErrCode GetText(ItemAccess& a) {
    if (!Fits(a.item, {K::Button, K::Static, K::Edit, K::Check, K::Popup}))
        return a.Refuse("the item has no text");
    if (a.p.buf == nullptr || a.p.cap <= 0)
        return a.Refuse("no buffer to read the text into");
    const DialogItem& item = a.item;
    std::u16string text = item.text;
    // A pop-up's text is its selected entry, converted from UTF-8. A value outside 1..entries
    // gives empty text.
    if (item.kind == K::Popup)
        text = item.value >= 1 && item.value <= static_cast<int32_t>(item.entries.size())
                   ? GS::ConvertFromUtf8(item.entries[static_cast<std::size_t>(item.value - 1)])
                   : std::u16string();
    // Length reports the full text even when the buffer truncates it. E.g. cap 4 and text "hello"
    // give length 5 and buffer "hel" plus a terminator.
    a.p.length = static_cast<int32_t>(text.size());
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(a.p.cap - 1));
    std::memcpy(a.p.buf, text.data(), n * sizeof(char16_t));
    a.p.buf[n] = 0;
    return NoError;
}

GSErrCode SetText(ItemAccess& a) {
    if (!Fits(a.item, {K::Button, K::Static, K::Edit, K::Check, K::Popup}))
        return a.Refuse("the item has no text");
    if (a.p.text == nullptr || a.item.kind == K::Popup)
        return a.Refuse("no text, or a pop-up's text is its entry");
    // Reads at most 65536 UTF-16 units. A positive maxChars then truncates, e.g. maxChars 3 turns
    // "abcdef" into "abc"; 0 means no limit.
    std::u16string text = U16FromBuffer(a.p.text, 1 << 16);
    if (a.item.maxChars > 0 && text.size() > static_cast<std::size_t>(a.item.maxChars))
        text.resize(static_cast<std::size_t>(a.item.maxChars));
    a.item.text = text;
    return NoError;
}

bool HasValue(const DialogItem& item) {
    // User items have a value only after TurnIntoHostControl made them a host control.
    return Fits(item, {K::Check, K::Popup}) || (item.kind == K::User && item.hostControl);
}

GSErrCode GetValue(ItemAccess& a) {
    if (!HasValue(a.item))
        return a.Refuse("the item has no value");
    a.p.value = a.item.value;
    return NoError;
}

GSErrCode SetValue(ItemAccess& a) {
    if (!HasValue(a.item))
        return a.Refuse("the item has no value");
    int32_t v = a.p.value;
    // A checkbox stores any nonzero value as 1. A pop-up needs an entry number from 1 to its entry
    // count. A host layer pop-up needs a value that fits int16 and names an existing layer.
    if (a.item.kind == K::Check)
        v = v != 0 ? 1 : 0;
    else if (a.item.kind == K::Popup && (v < 1 || v > static_cast<int32_t>(a.item.entries.size())))
        return a.Refuse("no entry " + Id(v));
    else if (a.item.kind == K::User && (v < -32768 || v > 32767 ||
                                        a.in.project.FindLayer(static_cast<int16_t>(v)) == nullptr))
        return a.Refuse("the layer pop-up has no layer " + Id(v));
    a.item.value = v;
    return NoError;
}

GSErrCode SetVisible(ItemAccess& a) {
    // Any nonzero value makes the item visible; 0 hides it.
    a.item.visible = a.p.value != 0;
    return NoError;
}

GSErrCode Enable(ItemAccess& a) {
    // Any nonzero value enables the item; 0 disables it.
    a.item.enabled = a.p.value != 0;
    return NoError;
}

GSErrCode Redraw(ItemAccess& a) {
    // Only a counter is kept; nothing is drawn.
    ++a.item.redraws;
    return NoError;
}

// The list view codes below refuse any other item.
GSErrCode DrawingOff(ItemAccess& a) {
    a.item.drawing = false;
    return NoError;
}

GSErrCode DrawingOn(ItemAccess& a) {
    a.item.drawing = true;
    return NoError;
}

// Value is the width and value2 the height. Zero is allowed, and a refused call changes neither.
GSErrCode SetSizes(ItemAccess& a, int32_t& width, int32_t& height) {
    if (a.p.value < 0 || a.p.value2 < 0)
        return a.Refuse("a negative size");
    width = a.p.value;
    height = a.p.value2;
    return NoError;
}

GSErrCode SetItemSize(ItemAccess& a) {
    return SetSizes(a, a.item.itemWidth, a.item.itemHeight);
}

GSErrCode SetImageSize(ItemAccess& a) {
    return SetSizes(a, a.item.imageWidth, a.item.imageHeight);
}

GSErrCode DeleteRow(ItemAccess& a) {
    // DG_ALL_ITEMS clears every row; any other value must name an existing row.
    if (a.p.listItem == DG_ALL_ITEMS) {
        a.item.rows.clear();
        return NoError;
    }
    if (a.Row() == nullptr)
        return a.Refuse("no row " + Id(a.p.listItem));
    a.item.rows.erase(a.item.rows.begin() + (a.p.listItem - 1));
    return NoError;
}

GSErrCode InsertRow(ItemAccess& a) {
    const int32_t n = static_cast<int32_t>(a.item.rows.size());
    // The place is a 1-based row from 1 to count+1, or DG_LIST_BOTTOM. E.g. with 3 rows, place 4
    // appends just as DG_LIST_BOTTOM does, and place 1 inserts before the first row.
    if (a.p.listItem != DG_LIST_BOTTOM && (a.p.listItem < 1 || a.p.listItem > n + 1))
        return a.Refuse("no place " + Id(a.p.listItem) + " to insert a row");
    const int32_t at = a.p.listItem == DG_LIST_BOTTOM ? n : a.p.listItem - 1;
    a.item.rows.insert(a.item.rows.begin() + at, ListRow{});
    return NoError;
}

GSErrCode SetRowText(ItemAccess& a) {
    ListRow* r = a.Row();
    if (r == nullptr)
        return a.Refuse("no row " + Id(a.p.listItem));
    if (a.p.text == nullptr)
        return a.Refuse("no text");
    r->text = U16FromBuffer(a.p.text, 1 << 16);
    return NoError;
}

GSErrCode SetRowPicture(ItemAccess& a) {
    ListRow* r = a.Row();
    if (r == nullptr)
        return a.Refuse("no row " + Id(a.p.listItem));
    // The path is read up to 4096 bytes. A null or empty path clears the picture and zeroes both
    // sizes.
    r->picture = a.p.path != nullptr ? CFromBuffer(a.p.path, 4096) : std::string();
    r->pictureWidth = r->picture.empty() ? 0 : a.p.value;
    r->pictureHeight = r->picture.empty() ? 0 : a.p.value2;
    // A picture the image kit read names a file that is there.
    std::error_code ec;
    // The file is checked only when a positive width was given. The row already holds the new
    // picture and sizes, so they stay even when the call is refused.
    if (a.p.value > 0 && !std::filesystem::is_regular_file(r->picture, ec))
        return a.Refuse("the picture file \"" + r->picture + "\" is not there");
    return NoError;
}

GSErrCode NextSelected(ItemAccess& a) {
    a.p.value = 0;
    // ListItem is the 0-based index to start from, and the result is 1-based. Passing the previous
    // result continues the walk. E.g. with rows 2 and 4 selected, 0 gives 2, 2 gives 4, and 4
    // gives 0. A negative start counts as 0.
    for (std::size_t i = static_cast<std::size_t>(std::max(a.p.listItem, 0));
         i < a.item.rows.size(); ++i)
        if (a.item.rows[i].selected) {
            a.p.value = static_cast<int32_t>(i + 1);
            break;
        }
    return NoError;
}

GSErrCode SelectedCount(ItemAccess& a) {
    a.p.value = 0;
    for (const auto& r : a.item.rows)
        a.p.value += r.selected ? 1 : 0;
    return NoError;
}

struct ItemCode {
    const char* code;
    bool listOnly; // refused on anything but a list view
    GSErrCode (*run)(ItemAccess& a);
};

const std::vector<ItemCode>& ItemCodes() {
    // Built once. DialogKit matches these four-character codes by name, and the order here decides
    // nothing but DialogKitCodes' list.
    static const std::vector<ItemCode> codes = {
        {"GTXT", false, GetText},     {"STXT", false, SetText},      {"GVAL", false, GetValue},
        {"SVAL", false, SetValue},    {"SVIS", false, SetVisible},   {"ENAB", false, Enable},
        {"RDRW", false, Redraw},      {"LVDD", true, DrawingOff},    {"LVED", true, DrawingOn},
        {"LVDE", true, DeleteRow},    {"LVSI", true, SetRowPicture}, {"LVGS", true, NextSelected},
        {"LVIS", true, SetItemSize},  {"LVIN", true, InsertRow},     {"LVST", true, SetRowText},
        {"LVMS", true, SetImageSize}, {"LVSC", true, SelectedCount},
    };
    return codes;
}

GSErrCode ItemCall(HostInternals& in, const ItemCode& entry, DGItemPars* p) {
    if (p == nullptr)
        return APIERR_BADPARS;
    const std::string call = std::string("dialog kit '") + entry.code + "'";
    // The dialog id is a resource id among the open dialogs. A closed or unknown one is misuse and
    // BADID.
    OpenDialog* d = FindDialog(in, p->dialId);
    if (d == nullptr) {
        in.Misuse(call + " on dialog " + Id(p->dialId) + ", which is not open");
        return APIERR_BADID;
    }
    DialogItem* item = d->Item(p->item);
    if (item == nullptr) {
        in.Misuse(call + ": dialog " + Id(d->resId) + " has no item " + Id(p->item));
        return APIERR_BADINDEX;
    }
    ItemAccess a{in, entry.code, *d, *item, *p};
    // The list view check comes after the item lookup, so a missing item gives BADINDEX before any
    // kind check.
    if (entry.listOnly && item->kind != K::ListView)
        return a.Refuse("the item is no list view");
    return entry.run(a);
}

// The kit's own dialogs: modal dialogs, alerts and file dialogs.
const CodeTable& DialogCodes() {
    // Each entry casts the first parameter to its own kind of record and ignores the second.
    static const CodeTable codes = {
        {"MODL", [](HostInternals& in, void* p,
                    void*) { return ModalDialog(in, static_cast<DGModalDialogPars*>(p)); }},
        {"ALRT", [](HostInternals& in, void* p,
                    void*) { return ResAlert(in, static_cast<DGResAlertPars*>(p)); }},
        {"FDLG", [](HostInternals& in, void* p,
                    void*) { return FileDialog(in, static_cast<DGFileDialogPars*>(p)); }},
    };
    return codes;
}

// Every code of the kit: its dialogs', their items', the palettes'.
std::vector<const char*> DialogKitCodes() {
    // Lists dialog codes, then item codes, then palette codes; the service row is registered with
    // this list.
    std::vector<const char*> all = CodesOf(DialogCodes());
    for (const ItemCode& c : ItemCodes())
        all.push_back(c.code);
    for (const char* c : PaletteCodes())
        all.push_back(c);
    return all;
}

GSErrCode DialogKit(GSType code, void* par1, void*, void*) {
    return ServeUntokened<&HostNamedServices::DialogKit>(code, [&](HostInternals& in) -> GSErrCode {
        // The code is compared as text: first the dialog codes, then the item codes, then the
        // palettes. For item codes par1 is taken as a DGItemPars. An unmatched code is logged and
        // gives BADID.
        const std::string name = CodeName(code);
        for (const CodeEntry& entry : DialogCodes())
            if (name == entry.code)
                return entry.run(in, par1, nullptr);
        for (const ItemCode& entry : ItemCodes())
            if (name == entry.code)
                return ItemCall(in, entry, static_cast<DGItemPars*>(par1));
        if (IsPaletteCode(code))
            return PaletteCall(in, code, par1);
        in.journal.Log("DialogKit: unknown code " + name);
        return APIERR_BADID;
    });
}

} // namespace

GSErrCode TurnIntoHostControl(HostInternals& in, const API_UCCallbackType* uc) {
    if (uc == nullptr)
        return APIERR_BADPARS;
    OpenDialog* d = FindDialog(in, uc->dialogID);
    if (d == nullptr) {
        in.Misuse("'SUCC' on dialog " + Id(uc->dialogID) + ", which is not open");
        return APIERR_BADID;
    }
    DialogItem* item = d->Item(uc->itemID);
    // Only an existing user item of an open dialog can become a host control.
    if (item == nullptr || item->kind != DialogItemKind::User) {
        in.Misuse("'SUCC' on " + d->Name(uc->itemID) + ", which is no user item");
        return APIERR_BADPARS;
    }
    // The layer pop-up is the only control type accepted.
    if (uc->typeID != APIUserControlType_Layer) {
        in.Misuse("'SUCC' with the unknown control type " + Id(uc->typeID));
        return APIERR_BADPARS;
    }
    item->hostControl = uc->typeID;
    // The pop-up starts at the first layer's index, or 1 when the project has no layers.
    item->value = in.project.layers.empty() ? 1 : in.project.layers.front().index;
    in.journal.Log("  " + d->Name(uc->itemID) + " became the host's layer pop-up");
    return NoError;
}

ServiceRows DialogKitServices() {
    return {
        Row<&HostNamedServices::DialogKit, &DialogKit>("DialogKit", DialogKitCodes()),
    };
}

} // namespace hostsim
