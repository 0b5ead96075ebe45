#include "paletta/CommandSeams.h"

// None of these commands is built yet: each seam does nothing and answers
// that nothing was made.
namespace PaletteSeam {

bool CreateComplexElement(ObjectCreator&) {
    return false;
}

bool ModifyComplexElement(ObjectModifier&) {
    return false;
}

void CreateReinforcementForSelection(API_ElemTypeID) {}

void CreateCuttingList(int32_t) {}

void ExportCuttingList() {}

} // namespace PaletteSeam
