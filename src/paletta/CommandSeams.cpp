/*
 * Each seam forwards to the global command of the same name, and the leading :: reaches that
 * command outside PaletteSeam instead of the seam calling itself; the two complex-element seams
 * pass back its bool result.
 */
#include "paletta/CommandSeams.h"

#include "complex/ComplexCreation.h"
#include "complex/ComplexEditing.h"
#include "cutlist/CuttingList.h"
#include "generation/ReinforcementCommand.h"
#include "vasalas/CuttingListExport.h"

// The palette's commands.
namespace PaletteSeam {

bool CreateComplexElement(ObjectCreator& creator) {
    return ::CreateComplexElement(creator);
}

bool ModifyComplexElement(ObjectModifier& modifier) {
    return ::ModifyComplexElement(modifier);
}

void CreateReinforcementForSelection(API_ElemTypeID type) {
    ::CreateReinforcementForSelection(type);
}

void CreateCuttingList(int32_t type) {
    ::CreateCuttingList(type);
}

void ExportCuttingList() {
    ::ExportCuttingList();
}

} // namespace PaletteSeam
