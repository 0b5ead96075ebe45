/*
 * Serves the dialog kit's palette codes. PaletteCall sends 'PNEW', whose parameter block differs,
 * to NewPalette. Every other code first has its palette found by dialId, then goes to PanelCall
 * for codes starting with 'P', to AddItem for 'IADD', or to ItemCall for item and push-menu codes.
 * Palettes live in in.windows.palettes as owned pointers, each tied by GUID to one registered
 * modeless window, at most one per window. SyncModeless mirrors the shown state into the journal's
 * records, and events reach a palette's procedure only after 'PBEG'.
 */
#include "PaletteCalls.h"

#include "../Text.h"
#include "GS/CharCode.h"

#include <algorithm>

namespace hostsim {

namespace {

// PaletteCodes returns these in this order, and IsPaletteCode matches against them.
constexpr const char* kPaletteCodes[] = {"PNEW", "PDEL", "PTTL", "PMIN", "PBEG", "PSHW", "PHID",
                                         "PVIS", "PSIZ", "PSHI", "PENI", "PDII", "PRDI", "IADD",
                                         "IDEL", "ISHW", "IENA", "IGET", "IPOS", "ITXT", "IRDW",
                                         "MADD", "MSEL", "MGET", "MCHK"};

std::string Id(int32_t id) {
    return std::to_string(id);
}

std::string Name(const PaletteWindow& w) {
    return "palette " + Id(w.dialId);
}

std::string ItemName(const PaletteWindow& w, const PaletteItem& item) {
    static const char* const kinds[] = {"item", "icon button", "push menu", "left text",
                                        "centre text"};
    // Kinds 1 to 4 pick their label. Any other value, 0 included, reads as a plain item.
    const char* kind = item.kind >= 1 && item.kind <= 4 ? kinds[item.kind] : kinds[0];
    return Name(w) + " " + kind + " " + Id(item.id);
}

// Visibility is copied to each registered record of the window. Show flags are copied only while
// visible, so the last flags survive a hide.
void SyncModeless(HostInternals& in, const PaletteWindow& w) {
    for (auto& m : in.journal.modelessWindows)
        if (m.refId == w.refId && m.registered) {
            m.shown = w.visible;
            if (w.visible)
                m.lastShowFlags = w.showFlags;
        }
}

GSErrCode NewPalette(HostInternals& in, DGPaletteNewPars* p) {
    if (p == nullptr || p->proc == nullptr || p->width < 0 || p->height < 0)
        return APIERR_BADPARS;
    // Cleared first, so every refused call leaves dialId 0.
    p->dialId = 0;
    const ModelessRecord* owner = nullptr;
    // With no break, the last registered record carrying the GUID becomes the owner.
    for (const auto& m : in.journal.modelessWindows)
        if (m.registered && m.guid == p->guid)
            owner = &m;
    if (owner == nullptr) {
        in.Misuse("palette made with GUID " + GuidToString(p->guid) +
                  ", which no registered modeless window has");
        return APIERR_BADID;
    }
    // A modeless window owns at most one live palette. A new one is allowed once 'PDEL' has
    // removed the old one.
    if (PaletteOf(in, owner->refId) != nullptr) {
        in.Misuse("a second palette made for modeless window " + Id(owner->refId) +
                  " while the first is alive");
        return APIERR_GENERAL;
    }
    auto w = std::make_unique<PaletteWindow>();
    w->dialId = ++in.windows.lastPaletteId;
    w->refId = owner->refId;
    w->guid = p->guid;
    w->x = p->x;
    w->y = p->y;
    w->width = p->width;
    w->height = p->height;
    w->growType = p->growType;
    w->closeType = p->closeType;
    w->captionType = p->captionType;
    w->frameType = p->frameType;
    w->specialFeatures = p->specialFeatures;
    w->proc = p->proc;
    w->userData = p->userData;
    p->dialId = w->dialId;
    in.journal.Log(Name(*w) + " made for modeless window " + Id(w->refId) + ", client " +
                   Id(w->width) + " x " + Id(w->height));
    in.windows.palettes.push_back(std::move(w));
    return NoError;
}

GSErrCode PanelCall(HostInternals& in, GSType code, PaletteWindow& w, DGPalettePars& p) {
    if (code == FourCC("PDEL")) {
        in.journal.Log(Name(w) + " destroyed");
        // The sync happens before the erase because SyncModeless reads w. The erase destroys w, so
        // nothing touches it afterwards.
        const bool wasVisible = w.visible;
        w.visible = false;
        if (wasVisible)
            SyncModeless(in, w);
        in.windows.palettes.erase(std::find_if(in.windows.palettes.begin(),
                                               in.windows.palettes.end(),
                                               [&](const auto& q) { return q.get() == &w; }));
        return NoError;
    }
    if (code == FourCC("PTTL")) {
        if (p.text == nullptr)
            return APIERR_BADPARS;
        w.title = GS::ConvertToUtf8(U16FromBuffer(p.text, 1 << 16));
        return NoError;
    }
    if (code == FourCC("PMIN")) {
        if (p.width < 0 || p.height < 0)
            return APIERR_BADPARS;
        w.minWidth = p.width;
        w.minHeight = p.height;
        return NoError;
    }
    // SendPaletteEvent refuses palettes that have not had 'PBEG', so this is what lets events
    // through.
    if (code == FourCC("PBEG")) {
        w.processing = true;
        return NoError;
    }
    if (code == FourCC("PSHW")) {
        w.visible = true;
        w.showFlags = p.value;
        SyncModeless(in, w);
        in.journal.Log("modeless window " + Id(w.refId) + " shown, flags " + Id(p.value));
        // The opened event goes out once, on the first show after 'PBEG'. A palette shown before
        // 'PBEG' gets it on a later show.
        if (!w.opened && w.processing) {
            w.opened = true;
            DGPanelEvent ev{};
            ev.kind = DG_EVENT_OPENED;
            SendPaletteEvent(in, w.dialId, ev);
        }
        return NoError;
    }
    if (code == FourCC("PHID")) {
        w.visible = false;
        SyncModeless(in, w);
        in.journal.Log("modeless window " + Id(w.refId) + " hidden");
        return NoError;
    }
    if (code == FourCC("PVIS")) {
        p.value = w.visible ? 1 : 0;
        return NoError;
    }
    if (code == FourCC("PSIZ")) {
        p.width = w.width;
        p.height = w.height;
        return NoError;
    }
    // The codes left are 'PSHI', 'PENI', 'PDII' and 'PRDI'. The first three set every item at
    // once; the last counts a redraw of the whole palette.
    for (auto& item : w.items) {
        if (code == FourCC("PSHI"))
            item.visible = true;
        else if (code == FourCC("PENI") || code == FourCC("PDII"))
            item.enabled = code == FourCC("PENI");
    }
    if (code == FourCC("PRDI"))
        ++w.redraws;
    return NoError;
}

GSErrCode AddItem(HostInternals& in, PaletteWindow& w, DGPalettePars& p) {
    if (p.kind < DG_PALETTE_ICONBUTTON || p.kind > DG_PALETTE_CENTERTEXT || p.width < 0 ||
        p.height < 0) {
        in.Misuse(Name(w) + ": an item of unknown kind " + Id(p.kind) + " or negative size");
        return APIERR_BADPARS;
    }
    PaletteItem item;
    // The new id is one past the last item's id. With items 1, 2 and 3, deleting 2 makes the next
    // item 4, while deleting 3 makes it 3 again.
    item.id = static_cast<int16_t>(w.items.empty() ? 1 : w.items.back().id + 1);
    item.kind = p.kind;
    item.x = p.x;
    item.y = p.y;
    item.width = p.width;
    item.height = p.height;
    // Only icon buttons take an icon, carried in value.
    item.icon = p.kind == DG_PALETTE_ICONBUTTON ? p.value : 0;
    item.form = p.form;
    item.frame = p.frame;
    item.vAlign = p.vAlign;
    item.truncation = p.truncation;
    item.fontSize = p.fontSize;
    p.item = item.id;
    w.items.push_back(item);
    return NoError;
}

GSErrCode ItemCall(HostInternals& in, GSType code, PaletteWindow& w, DGPalettePars& p) {
    PaletteItem* item = w.Item(p.item);
    if (item == nullptr) {
        in.Misuse("dialog kit '" + CodeName(code) + "': " + Name(w) + " has no item " + Id(p.item));
        return APIERR_BADINDEX;
    }
    // Logs the misuse with the code and the item's name, and gives APIERR_BADPARS for the caller
    // to return.
    const auto refuse = [&](const std::string& why) {
        in.Misuse("dialog kit '" + CodeName(code) + "' on " + ItemName(w, *item) + ": " + why);
        return APIERR_BADPARS;
    };
    const bool isMenu = item->kind == DG_PALETTE_PUSHMENUCHECK;
    if (code == FourCC("IDEL")) {
        // The index comes from item's place in the vector. item points into that vector and is not
        // used after the erase.
        w.items.erase(w.items.begin() + (item - w.items.data()));
        return NoError;
    }
    if (code == FourCC("ISHW")) {
        item->visible = p.value != 0;
        return NoError;
    }
    if (code == FourCC("IENA")) {
        item->enabled = p.value != 0;
        return NoError;
    }
    if (code == FourCC("IGET")) {
        p.value = item->visible ? 1 : 0;
        p.value2 = item->enabled ? 1 : 0;
        return NoError;
    }
    if (code == FourCC("IPOS")) {
        if (p.width < 0 || p.height < 0)
            return refuse("a negative size");
        item->x = p.x;
        item->y = p.y;
        item->width = p.width;
        item->height = p.height;
        return NoError;
    }
    if (code == FourCC("ITXT")) {
        if (p.text == nullptr || isMenu)
            return refuse("no text, or an item that shows none");
        item->text = GS::ConvertToUtf8(U16FromBuffer(p.text, 1 << 16));
        return NoError;
    }
    if (code == FourCC("IRDW")) {
        ++item->redraws;
        return NoError;
    }
    // Every remaining code works only on push menus.
    if (!isMenu)
        return refuse("the item is no push menu");
    if (code == FourCC("MADD")) {
        item->menuIcons.push_back(p.value);
        // The first entry added becomes the selection, so once a menu has entries, one is
        // selected.
        if (item->selected == 0)
            item->selected = 1;
        return NoError;
    }
    if (code == FourCC("MSEL")) {
        // Menu entries count from 1 up to the number added with 'MADD'.
        if (p.value < 1 || p.value > static_cast<int32_t>(item->menuIcons.size()))
            return refuse("no menu item " + Id(p.value));
        item->selected = p.value;
        return NoError;
    }
    if (code == FourCC("MGET")) {
        p.value = item->selected;
        p.value2 = item->checked ? 1 : 0;
        return NoError;
    }
    // Of the served codes, only 'MCHK' is left. Any non-zero value checks the menu.
    item->checked = p.value != 0; // 'MCHK'
    return NoError;
}

} // namespace

// Ids are not positions, since deletions leave gaps, so the item is found by searching.
const PaletteItem* PaletteWindow::Item(int16_t id) const {
    for (const auto& item : items)
        if (item.id == id)
            return &item;
    return nullptr;
}

PaletteItem* PaletteWindow::Item(int16_t id) {
    for (auto& item : items)
        if (item.id == id)
            return &item;
    return nullptr;
}

std::vector<const char*> PaletteCodes() {
    return {std::begin(kPaletteCodes), std::end(kPaletteCodes)};
}

bool IsPaletteCode(GSType code) {
    // Compares the code's four-letter name with each served code.
    for (const char* c : kPaletteCodes)
        if (CodeName(code) == c)
            return true;
    return false;
}

PaletteWindow* PaletteById(HostInternals& in, int16_t dialId) {
    for (auto& w : in.windows.palettes)
        if (w->dialId == dialId)
            return w.get();
    return nullptr;
}

PaletteWindow* PaletteOf(HostInternals& in, int32_t refId) {
    for (auto& w : in.windows.palettes)
        if (w->refId == refId)
            return w.get();
    return nullptr;
}

bool SendPaletteEvent(HostInternals& in, int16_t dialId, DGPanelEvent& event) {
    PaletteWindow* w = PaletteById(in, dialId);
    if (w == nullptr || !w->processing)
        return false;
    event.dialId = dialId;
    const DGPanelEventProc proc = w->proc;
    void* const userData = w->userData;
    // The procedure may change or destroy the palette: w is not used after.
    proc(userData, &event);
    return true;
}

GSErrCode PaletteCall(HostInternals& in, GSType code, void* par1) {
    if (code == FourCC("PNEW"))
        return NewPalette(in, static_cast<DGPaletteNewPars*>(par1));
    auto* p = static_cast<DGPalettePars*>(par1);
    // Every code but 'PNEW' takes a DGPalettePars that names its palette by dialId.
    if (p == nullptr)
        return APIERR_BADPARS;
    PaletteWindow* w = PaletteById(in, p->dialId);
    if (w == nullptr) {
        in.Misuse("dialog kit '" + CodeName(code) + "' on palette " + Id(p->dialId) +
                  ", which does not exist");
        return APIERR_BADID;
    }
    const std::string c = CodeName(code);
    // All panel codes begin with 'P'. 'IADD' is handled apart because it makes the item that
    // ItemCall looks up.
    if (c[0] == 'P')
        return PanelCall(in, code, *w, *p);
    if (code == FourCC("IADD"))
        return AddItem(in, *w, *p);
    return ItemCall(in, code, *w, *p);
}

} // namespace hostsim
