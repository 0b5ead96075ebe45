// The add-on's toolbar palette: eight entries, one per command, laid out to
// fit whatever client area the user drags it to; and its one instance.
#pragma once

#include "paletta/PaletteCommands.h"

#include "DG/DG.h"

#include <cstdint>
#include <memory>
#include <vector>

// One entry: its control (an icon button or a push menu with a check, never
// both) and its two labels, owned by the entry.
struct PaletteEntry {
    std::shared_ptr<DG::IconButton> iconButton;
    std::shared_ptr<DG::PushMenuCheck> pushMenu;
    std::shared_ptr<DG::LeftText> leftText;
    std::shared_ptr<DG::CenterText> centerText;

    DG::Item& Control() const;
};

class VasalasPaletta : public DG::Palette,
                       public DG::PanelObserver,
                       public DG::PushMenuObserver,
                       public DG::ButtonItemObserver {
  public:
    // Builds the eight entries; they run these commands.
    explicit VasalasPaletta(const PaletteCommands& commands);
    ~VasalasPaletta() override;

    void AddIconButton(int16_t x, int16_t y, int32_t iconId, const GS::UniString& text);
    void AddPushMenuButton(int16_t x, int16_t y, int32_t createIconId, int32_t editIconId,
                           const GS::UniString& text);

    // Places the entries for the current client size.
    void Layout();
    // Whether every entry fits into cells of a x b; the grid and cell size found.
    bool ComputeGrid(int16_t a, int16_t b, int16_t* columns, int16_t* rows, int16_t* cellWidth,
                     int16_t* cellHeight) const;
    void PlaceEntries(int16_t columns, int16_t rows, int16_t cellWidth, int16_t cellHeight,
                      bool centre, bool leftText, int16_t marginX, int16_t marginY);
    void PlaceEntry(int16_t x, int16_t y, std::size_t index, bool centre, bool leftText,
                    int16_t cellWidth);
    void ShowLeftTexts();
    void HideLeftTexts();
    void HideCenterTexts();

    // Entry states: one entry's control by its index, and one setter per entry.
    void SetEntryStatus(std::size_t index, bool enabled);
    void SetCrowningButtonStatus(bool enabled);
    void SetBeamButtonStatus(bool enabled);
    void SetColumnButtonStatus(bool enabled);
    void SetSlabButtonStatus(bool enabled);
    void SetWallButtonStatus(bool enabled);
    void SetRoofButtonStatus(bool enabled);
    void SetCuttingListButtonStatus(bool enabled);
    void SetExportButtonStatus(bool enabled);

    // Every entry but the cutting list off, until the selection changes: what
    // a command asks for once it has taken the selection.
    void DisableAllButCuttingList();

    // The host's disable messages: every enabled item off, then back on with
    // the entries that were already disabled left off.
    void DisableBegin();
    void DisableEnd();

    const std::vector<PaletteEntry>& Entries() const { return entries_; }
    // Whether the host made the window and every item of the eight entries.
    bool IsWhole() const;

    // DG::PanelObserver
    void PanelCloseRequested(const DG::PanelCloseRequestEvent& ev, bool* accepted) override;
    void PanelOpened(const DG::PanelOpenEvent& ev) override;
    void PanelResizeEntered(const DG::PanelResizeEvent& ev) override;
    void PanelResizing(const DG::PanelResizeEvent& ev) override;
    void PanelResized(const DG::PanelResizeEvent& ev) override;
    void PanelResizeExited(const DG::PanelResizeEvent& ev) override;
    void PanelToolTipRequested(const DG::PanelHelpEvent& ev, GS::UniString* toolTip) override;
    // DG::PushMenuObserver
    void PushMenuCheckChanged(const DG::PushMenuCheckChangeEvent& ev) override;
    // DG::ButtonItemObserver
    void ButtonClicked(const DG::ButtonClickEvent& ev) override;

  private:
    PaletteCommands commands_;
    std::vector<PaletteEntry> entries_;
    std::vector<int32_t> remembered_;
};

// The commands every palette made from now on runs (the add-on's, given when
// its window is registered).
void SetVasalasPalettaCommands(const PaletteCommands& commands);
// Creates the palette, with those commands, when there is none, begins its
// event processing and sets its minimum client size; does not show it. A palette the host cannot
// make whole is not kept, and the user is told.
void CreateVasalasPaletta();
// Creates the palette when there is none and shows it; tells the user when
// it cannot be opened.
void OpenVasalasPaletta();
// The instance or null.
VasalasPaletta* GetVasalasPaletta();
// Destroys the instance, if any, and forgets it.
void DestroyVasalasPaletta();
