// The host's modeless palettes: what each window holds (items, places,
// states), and the user's hand on them. A palette is linked to the modeless
// window registered with its GUID; the functions here find it by that
// window's reference id.
#pragma once

#include "acapi/HostTypes.h"

#include <string>
#include <vector>

namespace hostsim {

class Host;

struct PaletteItem {
    int16_t id = 0;   // from 1, in the order the plug-in made them
    int32_t kind = 0; // DG_PALETTE_...
    int16_t x = 0, y = 0, width = 0, height = 0;
    bool visible = true;
    bool enabled = true;
    std::string text;               // UTF-8
    int32_t icon = 0;               // icon button
    std::vector<int32_t> menuIcons; // push menu: one icon per menu item
    int32_t selected = 0;           // push menu: the selected menu item (from 1; 0 none)
    bool checked = false;           // push menu
    int32_t form = 0, frame = 0, vAlign = 0, truncation = 0, fontSize = 0;
    int32_t redraws = 0;
};

struct PaletteWindow {
    int16_t dialId = 0;
    int32_t refId = 0; // the modeless window it belongs to
    API_Guid guid = APINULLGuid;
    std::string title;
    int16_t x = 0, y = 0, width = 0, height = 0; // client size
    int16_t minWidth = 0, minHeight = 0;
    int32_t growType = 0, closeType = 0, captionType = 0, frameType = 0, specialFeatures = 0;
    bool processing = false; // event processing begun
    bool visible = false;
    bool opened = false; // the opened event was sent
    int32_t showFlags = 0;
    int32_t redraws = 0; // every item redrawn at once
    DGPanelEventProc proc = nullptr;
    void* userData = nullptr;
    std::vector<PaletteItem> items;

    const PaletteItem* Item(int16_t id) const;
    PaletteItem* Item(int16_t id);
};

// The live palette of the modeless window refId, or null.
const PaletteWindow* FindPalette(const Host& host, int32_t refId);

// The user's actions. Each answers "" when it was played, else why not
// (nothing is sent then): the palette must be open, shown and processing
// events, the item there, visible and enabled, and of the kind the action needs.
// Clicks an icon button, or a push menu's button (its check toggles).
std::string ClickPaletteItem(Host& host, int32_t refId, int16_t item);
// Picks menu item n (from 1) of a push menu; the push menu ends checked.
std::string PickPaletteMenuItem(Host& host, int32_t refId, int16_t item, int32_t menuItem);
// Drags the palette to a client size of width x height (held at its minimum).
std::string ResizePalette(Host& host, int32_t refId, int16_t width, int16_t height);
// Clicks the close box.
std::string ClosePaletteBox(Host& host, int32_t refId);
// Points at a visible item and asks for its tooltip; *hasTip false when none.
std::string AskPaletteToolTip(Host& host, int32_t refId, int16_t item, std::string* tip,
                              bool* hasTip);
// Sends message 7 (is visible) with a byte of the host's and reads it back.
GSErrCode AskModelessVisible(Host& host, int32_t refId, bool* visible);

} // namespace hostsim
