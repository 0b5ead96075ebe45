/*
 * Keeps the one palette in a file-level pointer, along with the commands each new palette copies,
 * so SetVasalasPalettaCommands must come before CreateVasalasPaletta. The constructor adds one
 * entry per PaletteEntryKinds record: a two-item push menu where an edit icon is given, an icon
 * button otherwise, each with a right-hand and a centred label. Entry states are set by index
 * through SetEntryStatus; DisableBegin and DisableEnd bracket a host-wide disable and restore the
 * entries that were already off. Panel events lay the entries out, switch entries off to suit the
 * selection on opening, and answer tooltips.
 */
#include "paletta/VasalasPaletta.h"

#include "host/BestEffort.h"
#include "host/HostCalls.h"
#include "host/HostHandle.h"
#include "host/ResourceStrings.h"
#include "paletta/PaletteEntries.h"
#include "paletta/PaletteIdentity.h"

#include "GS/UniString.h"
#include "RebarionStrings.h"

#include <iterator>

namespace {

// The single palette; null when none exists, set by CreateVasalasPaletta and cleared by
// DestroyVasalasPaletta.
VasalasPaletta* gPalette = nullptr;
// Copied into each palette at construction; a palette made before SetVasalasPalettaCommands has
// all-null commands, which run nothing.
PaletteCommands gCommands;

constexpr int16_t CreatedWidth = 111;
constexpr int16_t CreatedHeight = 350;
// With 30-pixel cells plus the 2-pixel gap, a 40-pixel client holds one cell in each direction
// (40/32 = 1.25).
constexpr int16_t MinClientSize = 40;
constexpr int16_t EntryPitch = 49;
// The argument of DG::ModelessBase::Show the palette is shown with (a 16-bit
// value, only its top bit set).
constexpr int32_t ShowFlags = 0x8000;
constexpr int32_t PaletteNotOpenedMessage = Msg::kPaletteNotOpened;

// Opening judges the whole selection for these: each wants every selected
// element of its entry's type.
constexpr PaletteEntryIndex WholeSelectionEntries[] = {SlabEntry, WallEntry, RoofEntry,
                                                       CuttingListEntry};

// The entry's two labels, as both kinds of entry have them.
void AddTexts(VasalasPaletta& palette, PaletteEntry& entry, int16_t x, int16_t y,
              const GS::UniString& label) {
    // Both labels are made for every entry at these starting places; Layout shows, hides and moves
    // them afterwards.
    entry.leftText = std::make_shared<DG::LeftText>(
        palette, DG::Rect{static_cast<int16_t>(x + 44), static_cast<int16_t>(y + 8), 52, 16}, 0, 0,
        0x1000, 0);
    entry.leftText->SetText(label);
    entry.centerText = std::make_shared<DG::CenterText>(
        palette, DG::Rect{x, static_cast<int16_t>(y + 31), 52, 16}, 0, 0, 0x1000, 0);
    entry.centerText->SetText(label);
}

} // namespace

// Each entry gets exactly one of the two controls, so the push menu is used whenever there is no
// icon button.
DG::Item& PaletteEntry::Control() const {
    if (iconButton)
        return *iconButton;
    return *pushMenu;
}

VasalasPaletta::VasalasPaletta(const PaletteCommands& commands)
    : DG::Palette(0, 0, CreatedWidth, CreatedHeight, PaletteGuid.ToAPIGuid(), 3, 4, 0, 0, 0),
      commands_(commands) {
    SetTitle(GetResUniString(32501, 1));
    DG::Panel::Attach(static_cast<DG::PanelObserver&>(*this));
    int16_t y = 0;
    // Entries are appended in PaletteEntryKinds order, so an entry's index in entries_ matches its
    // PaletteEntryIndex.
    for (const PaletteEntryKind& kind : PaletteEntryKinds) {
        const GS::UniString label = GetResUniString(201, kind.text);
        if (kind.editIcon != 0)
            AddPushMenuButton(0, y, kind.icon, kind.editIcon, label);
        else
            AddIconButton(0, y, kind.icon, label);
        // Stacks the entries 49 apart until the first Layout places them in a grid.
        y = static_cast<int16_t>(y + EntryPitch);
    }
}

// Stops observing the panel before the controls are released.
VasalasPaletta::~VasalasPaletta() {
    DG::Panel::Detach(static_cast<DG::PanelObserver&>(*this));
    remembered_.clear();
    entries_.clear();
}

void VasalasPaletta::AddIconButton(int16_t x, int16_t y, int32_t iconId,
                                   const GS::UniString& text) {
    PaletteEntry entry;
    entry.iconButton = std::make_shared<DG::IconButton>(
        *this, DG::Rect{static_cast<int16_t>(x + 11), y, 30, 30}, iconId, 1, 0);
    entry.iconButton->Enable();
    entry.iconButton->Attach(static_cast<DG::ButtonItemObserver&>(*this));
    AddTexts(*this, entry, x, y, text);
    entries_.push_back(std::move(entry));
}

void VasalasPaletta::AddPushMenuButton(int16_t x, int16_t y, int32_t createIconId,
                                       int32_t editIconId, const GS::UniString& text) {
    PaletteEntry entry;
    entry.pushMenu = std::make_shared<DG::PushMenuCheck>(
        *this, DG::Rect{static_cast<int16_t>(x + 11), y, 30, 30}, 1);
    // Item 1 is creation and item 2 editing; selecting item 1 here makes creation the starting
    // choice.
    entry.pushMenu->AppendItem(createIconId);
    entry.pushMenu->AppendItem(editIconId);
    entry.pushMenu->Check();
    entry.pushMenu->Enable();
    entry.pushMenu->SelectItem(1);
    entry.pushMenu->Attach(static_cast<DG::PushMenuObserver&>(*this));
    AddTexts(*this, entry, x, y, text);
    entries_.push_back(std::move(entry));
}

// --- Entry states ---

void VasalasPaletta::SetEntryStatus(std::size_t index, bool enabled) {
    // An index past the entries is ignored.
    if (index < entries_.size())
        entries_[index].Control().SetStatus(enabled);
}

void VasalasPaletta::SetCrowningButtonStatus(bool enabled) {
    SetEntryStatus(CrowningEntry, enabled);
}
void VasalasPaletta::SetBeamButtonStatus(bool enabled) {
    SetEntryStatus(BeamEntry, enabled);
}
void VasalasPaletta::SetColumnButtonStatus(bool enabled) {
    SetEntryStatus(ColumnEntry, enabled);
}
void VasalasPaletta::SetSlabButtonStatus(bool enabled) {
    SetEntryStatus(SlabEntry, enabled);
}
void VasalasPaletta::SetWallButtonStatus(bool enabled) {
    SetEntryStatus(WallEntry, enabled);
}
void VasalasPaletta::SetRoofButtonStatus(bool enabled) {
    SetEntryStatus(RoofEntry, enabled);
}
void VasalasPaletta::SetCuttingListButtonStatus(bool enabled) {
    SetEntryStatus(CuttingListEntry, enabled);
}
void VasalasPaletta::SetExportButtonStatus(bool enabled) {
    SetEntryStatus(ExportEntry, enabled);
}

// Switches entries off only, leaving the cutting list's state as it was.
void VasalasPaletta::DisableAllButCuttingList() {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (i != CuttingListEntry)
            SetEntryStatus(i, false);
}

// Records the entries already off so that DisableEnd, after EnableItems switches everything on,
// switches just those off again; with Slab and Wall off, remembered_ holds 3 and 4.
void VasalasPaletta::DisableBegin() {
    remembered_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].Control().IsEnabled())
            remembered_.push_back(static_cast<int32_t>(i));
    DisableItems();
}

void VasalasPaletta::DisableEnd() {
    EnableItems();
    for (int32_t index : remembered_)
        SetEntryStatus(static_cast<std::size_t>(index), false);
}

// --- Panel events ---

void VasalasPaletta::PanelCloseRequested(const DG::PanelCloseRequestEvent&, bool*) {
    Hide();
}

// Lays the entries out first, then only switches entries off: on a failed read every one but the
// cutting list, and on an empty selection the same.
void VasalasPaletta::PanelOpened(const DG::PanelOpenEvent&) {
    Layout();

    API_SelectionInfo info{};
    HostHandle neigs;
    const GSErrCode err = HostGetSelection(&info, neigs.Out(), true, true);
    BestEffort(HostDisposeHandle(info.marquee));

    if (err != NoError)
        DisableAllButCuttingList();
    if (info.typeID == 0)
        return;
    const int64_t count = neigs.Count<API_Neig>();
    if (count <= 0) {
        DisableAllButCuttingList();
        return;
    }
    if (err != NoError)
        return;
    // Each of Slab, Wall, Roof and Cutting List stays as it is only when every selected element
    // has its type. Two slabs and a wall switch all four off.
    bool all[std::size(WholeSelectionEntries)] = {true, true, true, true};
    for (int64_t i = 0; i < count; ++i) {
        HostElementRecord elem{};
        elem.header.guid = neigs.At<API_Neig>(i).guid;
        // An element whose type cannot be read is of no entry's type.
        const bool typeRead = HostGoodies(FourCC("NTOE"), &elem) == NoError;
        for (std::size_t k = 0; k < std::size(WholeSelectionEntries); ++k)
            all[k] = all[k] && typeRead &&
                     elem.header.typeID == PaletteEntryKinds[WholeSelectionEntries[k]].type;
    }
    for (std::size_t k = 0; k < std::size(WholeSelectionEntries); ++k)
        if (!all[k])
            SetEntryStatus(WholeSelectionEntries[k], false);
}

void VasalasPaletta::PanelResizeEntered(const DG::PanelResizeEvent&) {}

void VasalasPaletta::PanelResizing(const DG::PanelResizeEvent&) {}

void VasalasPaletta::PanelResized(const DG::PanelResizeEvent&) {
    Layout();
}

void VasalasPaletta::PanelResizeExited(const DG::PanelResizeEvent&) {}

// Hovering any of an entry's three items shows string (text) of list 202, or text plus 10 while a
// push menu's edit item is selected; for Beam that is 2 or 12. An id matching no entry leaves
// toolTip untouched.
void VasalasPaletta::PanelToolTipRequested(const DG::PanelHelpEvent& ev, GS::UniString* toolTip) {
    const int16_t id = ev.GetItemId();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const PaletteEntry& e = entries_[i];
        if (e.leftText->GetId() != id && e.centerText->GetId() != id && e.Control().GetId() != id)
            continue;
        const bool editItem = e.pushMenu && e.pushMenu->GetSelectedItem() != 1;
        *toolTip =
            GetResUniString(202, PaletteEntryKinds[i].text + (editItem ? EditTooltipOffset : 0));
        return;
    }
}

// --- The one instance ---

bool VasalasPaletta::IsWhole() const {
    // The window and all three items of each of the eight entries must have been given nonzero
    // ids.
    if (GetId() == 0 || entries_.size() != PaletteEntryCount)
        return false;
    for (const PaletteEntry& e : entries_)
        if (e.Control().GetId() == 0 || e.leftText->GetId() == 0 || e.centerText->GetId() == 0)
            return false;
    return true;
}

void SetVasalasPalettaCommands(const PaletteCommands& commands) {
    gCommands = commands;
}

void CreateVasalasPaletta() {
    // A palette that exists already is kept as it is.
    if (gPalette != nullptr)
        return;
    gPalette = new VasalasPaletta(gCommands);
    // A palette the host could not make whole is not kept.
    if (!gPalette->IsWhole()) {
        DestroyVasalasPaletta();
        ReportResAlert(130, PaletteNotOpenedMessage);
        return;
    }
    // Only a kept palette starts processing events and receives its minimum size.
    gPalette->BeginEventProcessing();
    gPalette->SetMinClientSize(MinClientSize, MinClientSize);
}

void OpenVasalasPaletta() {
    CreateVasalasPaletta();
    VasalasPaletta* palette = GetVasalasPaletta();
    // When creation failed the pointer is null, so only the creation alert appears.
    if (palette != nullptr && palette->Show(ShowFlags) != NoError)
        ReportResAlert(130, PaletteNotOpenedMessage);
}

VasalasPaletta* GetVasalasPaletta() {
    return gPalette;
}

void DestroyVasalasPaletta() {
    // Deleting null does nothing; resetting the pointer lets the next open make a new palette.
    delete gPalette;
    gPalette = nullptr;
}
