#include "paletta/CommandSeams.h"

#include "complex/ComplexCreation.h"
#include "complex/ComplexEditing.h"
#include "cutlist/CuttingList.h"
#include "vasalas/CuttingListExport.h"

// The palette's commands. Generation is not built yet: its seam does nothing.
namespace PaletteSeam {

bool CreateComplexElement(ObjectCreator& creator) {
    return ::CreateComplexElement(creator);
}

bool ModifyComplexElement(ObjectModifier& modifier) {
    return ::ModifyComplexElement(modifier);
}

void CreateReinforcementForSelection(API_ElemTypeID) {}

void CreateCuttingList(int32_t type) {
    ::CreateCuttingList(type);
}

void ExportCuttingList() {
    ::ExportCuttingList();
}

} // namespace PaletteSeam
