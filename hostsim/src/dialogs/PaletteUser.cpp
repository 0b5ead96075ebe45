// The user's hand on the host's palettes.
#include "../Internals.h"
#include "../scenario/ScenarioWords.h"
#include "PaletteCalls.h"

#include "GS/CharCode.h"

namespace hostsim {

namespace {

std::string Id(int32_t id) {
    return std::to_string(id);
}

// The palette the user can act on, or why not.
PaletteWindow* Usable(Host& host, int32_t refId, std::string* why) {
    // The checks run in order and the first failure gives the reason: no palette, then hidden,
    // then no 'PBEG' yet.
    PaletteWindow* w = PaletteOf(InternalsOf(host), refId);
    if (w == nullptr)
        *why = "modeless window " + Id(refId) + " has no palette";
    else if (!w->visible)
        *why = "palette " + Id(w->dialId) + " is hidden";
    else if (!w->processing)
        *why = "palette " + Id(w->dialId) + " has not begun event processing";
    else
        return w;
    return nullptr;
}

// The item the user can act on, or why not.
PaletteItem* UsableItem(PaletteWindow& w, int16_t item, bool needEnabled, std::string* why) {
    // needEnabled is false for tool tips, so a disabled item still answers one while a hidden item
    // does not.
    PaletteItem* it = w.Item(item);
    if (it == nullptr)
        *why = "palette " + Id(w.dialId) + " has no item " + Id(item);
    else if (!it->visible)
        *why = "palette item " + Id(item) + " is hidden";
    else if (needEnabled && !it->enabled)
        *why = "palette item " + Id(item) + " is disabled";
    else
        return it;
    return nullptr;
}

} // namespace

const PaletteWindow* FindPalette(const Host& host, int32_t refId) {
    // The lookup only reads, so the const_cast just lets PaletteOf be reused.
    return PaletteOf(InternalsOf(const_cast<Host&>(host)), refId);
}

std::string ClickPaletteItem(Host& host, int32_t refId, int16_t item) {
    std::string why;
    PaletteWindow* w = Usable(host, refId, &why);
    PaletteItem* it = w ? UsableItem(*w, item, true, &why) : nullptr;
    // An empty result means the event was delivered; any other result is why the user could not
    // act.
    if (it == nullptr)
        return why;
    DGPanelEvent ev{};
    ev.item = item;
    if (it->kind == DG_PALETTE_ICONBUTTON) {
        ev.kind = DG_EVENT_BUTTON_CLICKED;
    } else if (it->kind == DG_PALETTE_PUSHMENUCHECK) {
        // The check is flipped before the event, so the procedure sees the new state.
        it->checked = !it->checked;
        ev.kind = DG_EVENT_PUSHMENU_CHANGED;
        ev.stateChange = 1;
    } else {
        return "palette item " + Id(item) + " is a text, not a button";
    }
    host.journal().Log("palette item " + Id(item) + " clicked");
    SendPaletteEvent(InternalsOf(host), w->dialId, ev);
    return "";
}

std::string PickPaletteMenuItem(Host& host, int32_t refId, int16_t item, int32_t menuItem) {
    std::string why;
    PaletteWindow* w = Usable(host, refId, &why);
    PaletteItem* it = w ? UsableItem(*w, item, true, &why) : nullptr;
    if (it == nullptr)
        return why;
    if (it->kind != DG_PALETTE_PUSHMENUCHECK)
        return "palette item " + Id(item) + " is no push menu";
    if (menuItem < 1 || menuItem > static_cast<int32_t>(it->menuIcons.size()))
        return "palette item " + Id(item) + " has " +
               Id(static_cast<int32_t>(it->menuIcons.size())) + " menu items, no " + Id(menuItem);
    DGPanelEvent ev{};
    ev.kind = DG_EVENT_PUSHMENU_CHANGED;
    ev.item = item;
    // stateChange is 1 only when the pick turns the check on; picking on an already checked menu
    // gives 0. The selection and the check are both set before the event.
    ev.stateChange = it->checked ? 0 : 1;
    it->selected = menuItem;
    it->checked = true;
    host.journal().Log("palette item " + Id(item) + " menu item " + Id(menuItem) + " picked");
    SendPaletteEvent(InternalsOf(host), w->dialId, ev);
    return "";
}

std::string ResizePalette(Host& host, int32_t refId, int16_t width, int16_t height) {
    std::string why;
    PaletteWindow* w = Usable(host, refId, &why);
    if (w == nullptr)
        return why;
    if (w->growType == 0)
        return "palette " + Id(w->dialId) + " cannot be resized";
    if (width < 0 || height < 0)
        return "a negative size";
    const int16_t dialId = w->dialId;
    // Sizes below the 'PMIN' minimum are raised to it. With a minimum of 200 x 100, a request of
    // 150 x 300 gives 200 x 300.
    w->width = std::max(width, w->minWidth);
    w->height = std::max(height, w->minHeight);
    host.journal().Log("palette " + Id(dialId) + " resized to " + Id(w->width) + " x " +
                       Id(w->height));
    for (int32_t kind :
         {DG_EVENT_RESIZE_ENTERED, DG_EVENT_RESIZING, DG_EVENT_RESIZED, DG_EVENT_RESIZE_EXITED}) {
        // The palette is looked up again before each of the four events, since a procedure may
        // destroy it, and the sequence stops there. Each event carries the size as it stands at
        // that moment.
        PaletteWindow* now = PaletteById(InternalsOf(host), dialId);
        if (now == nullptr)
            break;
        DGPanelEvent ev{};
        ev.kind = kind;
        ev.width = now->width;
        ev.height = now->height;
        SendPaletteEvent(InternalsOf(host), dialId, ev);
    }
    return "";
}

std::string ClosePaletteBox(Host& host, int32_t refId) {
    std::string why;
    PaletteWindow* w = Usable(host, refId, &why);
    if (w == nullptr)
        return why;
    if (w->closeType == 0)
        return "palette " + Id(w->dialId) + " has no close box";
    const int16_t dialId = w->dialId;
    host.journal().Log("palette " + Id(dialId) + " close box clicked");
    DGPanelEvent ev{};
    ev.kind = DG_EVENT_CLOSE_REQUESTED;
    SendPaletteEvent(InternalsOf(host), dialId, ev);
    // The palette is hidden only if the procedure set accepted and the palette still exists. Every
    // journal record of its window is then marked not shown.
    if (ev.accepted != 0)
        if (PaletteWindow* now = PaletteById(InternalsOf(host), dialId)) {
            now->visible = false;
            for (auto& m : host.journal().modelessWindows)
                if (m.refId == now->refId)
                    m.shown = false;
        }
    return "";
}

std::string AskPaletteToolTip(Host& host, int32_t refId, int16_t item, std::string* tip,
                              bool* hasTip) {
    std::string why;
    PaletteWindow* w = Usable(host, refId, &why);
    if (w == nullptr || UsableItem(*w, item, false, &why) == nullptr)
        return why;
    // The procedure writes into a 1024-unit buffer and sets length. If it leaves the -1 in place,
    // there is no tip.
    std::u16string buf(1024, u'\0');
    DGPanelEvent ev{};
    ev.kind = DG_EVENT_TOOLTIP;
    ev.item = item;
    ev.buf = &buf[0];
    ev.cap = static_cast<int32_t>(buf.size());
    ev.length = -1;
    SendPaletteEvent(InternalsOf(host), w->dialId, ev);
    *hasTip = ev.length >= 0;
    tip->clear();
    if (*hasTip)
        *tip = GS::ConvertToUtf8(buf.substr(
            0, std::min<std::size_t>(static_cast<std::size_t>(ev.length), buf.size() - 1)));
    host.journal().Log("palette item " + Id(item) +
                       " tooltip: " + (*hasTip ? Quoted(*tip) : std::string("none")));
    return "";
}

GSErrCode AskModelessVisible(Host& host, int32_t refId, bool* visible) {
    char answer = 0;
    // The address of answer travels as the message parameter. If the window never writes it,
    // answer stays 0 and the window counts as not visible. The send's error is returned either
    // way.
    const GSErrCode err = host.SendModelessMessage(
        refId, 7, static_cast<int64_t>(reinterpret_cast<intptr_t>(&answer)));
    *visible = answer != 0;
    return err;
}

} // namespace hostsim
