// Where the palette reaches the commands that live elsewhere. Each seam
// calls its command; one whose command is not built yet does nothing.
#pragma once

#include "acapi/HostTypes.h"

class ObjectCreator;
class ObjectModifier;

namespace PaletteSeam {

// Complex-element creation (CreateComplexElement); answers its result.
bool CreateComplexElement(ObjectCreator& creator);
// Complex-element editing (ModifyComplexElement); answers its result.
bool ModifyComplexElement(ObjectModifier& modifier);
// Reinforcement generation on the selected elements of the type
// (CreateReinforcementForSelection).
void CreateReinforcementForSelection(API_ElemTypeID type);
// The cutting-list command (CreateCuttingList).
void CreateCuttingList(int32_t mode);
// The cutting-list export (ExportCuttingList).
void ExportCuttingList();

} // namespace PaletteSeam
