// The codes of the Goodies and Interface families that serve reinforcement
// generation (DecomposeServices.cpp).
#pragma once

#include "../Internals.h"
#include "Geometry/Polygon2DData.h"

namespace hostsim {

// Goodies 'GSHP': the skylight's hole in its roof.
GSErrCode SkylightHole(HostInternals& in, const API_Guid* guid, Geometry::Polygon2DData* data);
// Interface 'SETD': the object tool's settings dialog, answered by the scenario.
GSErrCode ToolSettingsDialog(HostInternals& in, const API_ToolBoxItem* tool);
// Interface 'HGEL': highlight the listed elements (null: none).
GSErrCode HighlightElements(HostInternals& in, const API_HighlightTable* table, const bool* option);

} // namespace hostsim
