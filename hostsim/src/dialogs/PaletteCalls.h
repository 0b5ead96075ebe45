// The dialog kit's palette codes: palettes made item by item, their items,
// push menus, and the events the host sends to them.
#pragma once

#include "Internals.h"

#include <vector>

namespace hostsim {

// The codes PaletteCall serves, in the kit's order.
std::vector<const char*> PaletteCodes();
// True for the codes PaletteCall serves.
bool IsPaletteCode(GSType code);
GSErrCode PaletteCall(HostInternals& in, GSType code, void* par1);

// The live palette with this id / of the modeless window refId, or null.
PaletteWindow* PaletteById(HostInternals& in, int16_t dialId);
PaletteWindow* PaletteOf(HostInternals& in, int32_t refId);

// Sends the event to the palette's procedure (its dialId is set here);
// false when the palette is gone or has not begun event processing.
bool SendPaletteEvent(HostInternals& in, int16_t dialId, DGPanelEvent& event);

} // namespace hostsim
