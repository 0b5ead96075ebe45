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
    if (module == in.resources.Module())
        return true;
    in.Misuse(std::string(call) + " with a resource module the host did not give");
    return false;
}

// Keeps the dialog on the stack of open dialogs while it runs.
class DialogOnStack {
  public:
    DialogOnStack(HostInternals& in, OpenDialog& d) : in_(in) { in_.openDialogs.push_back(&d); }
    ~DialogOnStack() { in_.openDialogs.pop_back(); }
    DialogOnStack(const DialogOnStack&) = delete;
    DialogOnStack& operator=(const DialogOnStack&) = delete;

  private:
    HostInternals& in_;
};

GSErrCode ModalDialog(HostInternals& in, DGModalDialogPars* p) {
    if (p == nullptr || p->handler == nullptr)
        return APIERR_BADPARS;
    p->result = 0;
    if (!OwnModule(in, p->module, "DGModalDialog"))
        return APIERR_BADPARS;
    const auto res = in.resources.dialogs.find(p->resId);
    if (res == in.resources.dialogs.end()) {
        in.Misuse("DGModalDialog: the plug-in's resources have no dialog " + Id(p->resId));
        return APIERR_BADID;
    }
    OpenDialog d(res->second, p->handler, p->userData);
    DialogOnStack onStack(in, d);
    const std::string name = "dialog " + Id(d.resId);
    in.journal.Log(name + " \"" + d.title + "\" opened");

    DialogRecord record{"dialog", d.resId, 0, 0};
    const bool scripted = !in.script.dialogs.empty();
    DialogScript script;
    if (scripted) {
        script = std::move(in.script.dialogs.front());
        in.script.dialogs.pop_front();
        record.scriptLine = script.line;
    }
    SendDialogMessage(in, d, DG_MSG_INIT, 0);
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
    DialogRecord record{"alert", a.id, 1, 0};
    if (in.script.alerts.empty()) {
        in.AnswerFailed(0, name + " shown with no answer queued; answered with button 1");
    } else {
        const AlertAnswer answer = in.script.alerts.front();
        in.script.alerts.pop_front();
        record.scriptLine = answer.line;
        if (answer.button < 1 || answer.button > static_cast<int32_t>(a.buttons.size()))
            in.AnswerFailed(answer.line, name + " has " +
                                             Id(static_cast<int32_t>(a.buttons.size())) +
                                             " buttons, no button " + Id(answer.button) +
                                             "; answered with button 1");
        else
            record.result = answer.button;
    }
    in.journal.dialogs.push_back(record);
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
    FileAnswer answer{"", true, 0};
    if (in.script.files.empty()) {
        in.AnswerFailed(0, name + " shown with no answer queued; cancelled");
    } else {
        answer = in.script.files.front();
        in.script.files.pop_front();
        record.scriptLine = answer.line;
    }
    if (!answer.cancel && answer.path.size() >= static_cast<std::size_t>(p->cap)) {
        in.Misuse(name + ": the path buffer holds " + Id(p->cap) + " bytes, too few for \"" +
                  answer.path + "\"");
        answer.cancel = true;
    }
    p->path[0] = 0;
    if (!answer.cancel) {
        std::memcpy(p->path, answer.path.c_str(), answer.path.size() + 1);
        record.result = 1;
    }
    in.journal.dialogs.push_back(record);
    in.journal.Log(name + (answer.cancel ? " cancelled" : " answered \"" + answer.path + "\""));
    return answer.cancel ? APIERR_CANCEL : NoError;
}

// --- Items ---

OpenDialog* FindDialog(HostInternals& in, int16_t dialId) {
    for (auto it = in.openDialogs.rbegin(); it != in.openDialogs.rend(); ++it)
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

GSErrCode ItemCall(HostInternals& in, GSType code, DGItemPars* p) {
    if (p == nullptr)
        return APIERR_BADPARS;
    const std::string call = "dialog kit '" + CodeName(code) + "'";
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
    const auto refuse = [&](const std::string& why) {
        in.Misuse(call + " on " + d->Name(p->item) + ": " + why);
        return APIERR_BADPARS;
    };
    using K = DialogItemKind;
    const bool isList = item->kind == K::ListView;
    const auto row = [&]() -> ListRow* {
        if (p->listItem < 1 || p->listItem > static_cast<int32_t>(item->rows.size()))
            return nullptr;
        return &item->rows[static_cast<std::size_t>(p->listItem - 1)];
    };

    if (code == FourCC("GTXT") || code == FourCC("STXT")) {
        if (!Fits(*item, {K::Button, K::Static, K::Edit, K::Check, K::Popup}))
            return refuse("the item has no text");
        if (code == FourCC("STXT")) {
            if (p->text == nullptr || item->kind == K::Popup)
                return refuse("no text, or a pop-up's text is its entry");
            std::u16string text = U16FromBuffer(p->text, 1 << 16);
            if (item->maxChars > 0 && text.size() > static_cast<std::size_t>(item->maxChars))
                text.resize(static_cast<std::size_t>(item->maxChars));
            item->text = text;
            return NoError;
        }
        if (p->buf == nullptr || p->cap <= 0)
            return refuse("no buffer to read the text into");
        std::u16string text = item->text;
        if (item->kind == K::Popup)
            text =
                item->value >= 1 && item->value <= static_cast<int32_t>(item->entries.size())
                    ? GS::ConvertFromUtf8(item->entries[static_cast<std::size_t>(item->value - 1)])
                    : std::u16string();
        p->length = static_cast<int32_t>(text.size());
        const std::size_t n = std::min(text.size(), static_cast<std::size_t>(p->cap - 1));
        std::memcpy(p->buf, text.data(), n * sizeof(char16_t));
        p->buf[n] = 0;
        return NoError;
    }
    if (code == FourCC("GVAL") || code == FourCC("SVAL")) {
        if (!Fits(*item, {K::Check, K::Popup}) && !(item->kind == K::User && item->hostControl))
            return refuse("the item has no value");
        if (code == FourCC("GVAL")) {
            p->value = item->value;
            return NoError;
        }
        int32_t v = p->value;
        if (item->kind == K::Check)
            v = v != 0 ? 1 : 0;
        else if (item->kind == K::Popup &&
                 (v < 1 || v > static_cast<int32_t>(item->entries.size())))
            return refuse("no entry " + Id(v));
        else if (item->kind == K::User &&
                 (v < -32768 || v > 32767 ||
                  in.project.FindLayer(static_cast<int16_t>(v)) == nullptr))
            return refuse("the layer pop-up has no layer " + Id(v));
        item->value = v;
        return NoError;
    }
    if (code == FourCC("SVIS")) {
        item->visible = p->value != 0;
        return NoError;
    }
    if (code == FourCC("ENAB")) {
        item->enabled = p->value != 0;
        return NoError;
    }
    if (code == FourCC("RDRW")) {
        ++item->redraws;
        return NoError;
    }
    if (!isList)
        return refuse("the item is no list view");
    if (code == FourCC("LVDD") || code == FourCC("LVED")) {
        item->drawing = code == FourCC("LVED");
        return NoError;
    }
    if (code == FourCC("LVIS") || code == FourCC("LVMS")) {
        if (p->value < 0 || p->value2 < 0)
            return refuse("a negative size");
        (code == FourCC("LVIS") ? item->itemWidth : item->imageWidth) = p->value;
        (code == FourCC("LVIS") ? item->itemHeight : item->imageHeight) = p->value2;
        return NoError;
    }
    if (code == FourCC("LVDE")) {
        if (p->listItem == DG_ALL_ITEMS) {
            item->rows.clear();
            return NoError;
        }
        if (row() == nullptr)
            return refuse("no row " + Id(p->listItem));
        item->rows.erase(item->rows.begin() + (p->listItem - 1));
        return NoError;
    }
    if (code == FourCC("LVIN")) {
        const int32_t n = static_cast<int32_t>(item->rows.size());
        if (p->listItem != DG_LIST_BOTTOM && (p->listItem < 1 || p->listItem > n + 1))
            return refuse("no place " + Id(p->listItem) + " to insert a row");
        const int32_t at = p->listItem == DG_LIST_BOTTOM ? n : p->listItem - 1;
        item->rows.insert(item->rows.begin() + at, ListRow{});
        return NoError;
    }
    if (code == FourCC("LVST") || code == FourCC("LVSI")) {
        ListRow* r = row();
        if (r == nullptr)
            return refuse("no row " + Id(p->listItem));
        if (code == FourCC("LVST")) {
            if (p->text == nullptr)
                return refuse("no text");
            r->text = U16FromBuffer(p->text, 1 << 16);
        } else {
            r->picture = p->path != nullptr ? CFromBuffer(p->path, 4096) : std::string();
            r->pictureWidth = r->picture.empty() ? 0 : p->value;
            r->pictureHeight = r->picture.empty() ? 0 : p->value2;
            // A picture the image kit read names a file that is there.
            std::error_code ec;
            if (p->value > 0 && !std::filesystem::is_regular_file(r->picture, ec))
                return refuse("the picture file \"" + r->picture + "\" is not there");
        }
        return NoError;
    }
    if (code == FourCC("LVGS")) {
        p->value = 0;
        for (std::size_t i = static_cast<std::size_t>(std::max(p->listItem, 0));
             i < item->rows.size(); ++i)
            if (item->rows[i].selected) {
                p->value = static_cast<int32_t>(i + 1);
                break;
            }
        return NoError;
    }
    if (code == FourCC("LVSC")) {
        p->value = 0;
        for (const auto& r : item->rows)
            p->value += r.selected ? 1 : 0;
        return NoError;
    }
    in.journal.Log("DialogKit: unknown code " + CodeName(code));
    return APIERR_BADID;
}

GSErrCode DialogKit(GSType code, void* par1, void*, void*) {
    ServiceCall call("DialogKit", code);
    if (!call.Ok())
        return call.Answer();
    HostInternals& in = call.In();
    return Guarded([&]() -> GSErrCode {
        if (code == FourCC("MODL"))
            return ModalDialog(in, static_cast<DGModalDialogPars*>(par1));
        if (code == FourCC("ALRT"))
            return ResAlert(in, static_cast<DGResAlertPars*>(par1));
        if (code == FourCC("FDLG"))
            return FileDialog(in, static_cast<DGFileDialogPars*>(par1));
        if (IsPaletteCode(code))
            return PaletteCall(in, code, par1);
        return ItemCall(in, code, static_cast<DGItemPars*>(par1));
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
    if (item == nullptr || item->kind != DialogItemKind::User) {
        in.Misuse("'SUCC' on " + d->Name(uc->itemID) + ", which is no user item");
        return APIERR_BADPARS;
    }
    if (uc->typeID != APIUserControlType_Layer) {
        in.Misuse("'SUCC' with the unknown control type " + Id(uc->typeID));
        return APIERR_BADPARS;
    }
    item->hostControl = uc->typeID;
    item->value = in.project.layers.empty() ? 1 : in.project.layers.front().index;
    in.journal.Log("  " + d->Name(uc->itemID) + " became the host's layer pop-up");
    return NoError;
}

void FillDialogKitServices(HostNamedServices& t) {
    t.DialogKit = &DialogKit;
}

} // namespace hostsim
