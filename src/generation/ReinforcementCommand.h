// The palette's Slab, Wall and Roof commands: the selection check, the
// definition loop in the host's object settings dialog, the wall side picks
// and the one undoable command that places every object.
#pragma once

#include "GS/Array.h"
#include "acapi/HostTypes.h"

#include <functional>

// Command modes.
constexpr int32_t GenerationModeRoof = 0;
constexpr int32_t GenerationModeSlab = 1;
constexpr int32_t GenerationModeWall = 2;

// elementType: 8 slab, 1 wall, 9 roof (the palette's entries). entriesOff,
// when given, is called once the selection is taken: the palette's entries
// stay off until the next selection change.
void CreateReinforcementForSelection(int32_t elementType,
                                     const std::function<void()>& entriesOff = nullptr);

void DefineElementReinforcement(const GS::Array<API_Guid>& elements, int32_t mode);

// Makes the library part the object tool's default, with its "iPosition" set
// to position; false when the host could not, after telling the user.
bool SetDefaultReinforcementObject(int32_t libInd, int32_t position);

// Whether a definition's "iPosition" fits the mode (the value rounded);
// for roof definitions of rf_rebar and rf_area *rewrite is set to 4.
bool PositionFitsMode(int32_t mode, bool isMesh, double position, bool* rewriteTo4);

// The point input's rubber-line feedback: the untrimmed side nearer the cursor.
GSErrCode WallSideRubberLineFeedback(const API_RubberLineFeedback* cursor);
