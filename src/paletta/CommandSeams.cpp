#include "paletta/CommandSeams.h"

#include "complex/ComplexCreation.h"
#include "cutlist/CuttingList.h"
#include "vasalas/CuttingListExport.h"

// The palette's commands. Editing complex elements and generation are not
// built yet: their seams do nothing and answer that nothing was made.
namespace PaletteSeam {

bool CreateComplexElement(ObjectCreator& creator) {
    return ::CreateComplexElement(creator);
}

bool ModifyComplexElement(ObjectModifier&) {
    return false;
}

void CreateReinforcementForSelection(API_ElemTypeID) {}

void CreateCuttingList(int32_t type) {
    ::CreateCuttingList(type);
}

void ExportCuttingList() {
    ::ExportCuttingList();
}

} // namespace PaletteSeam
