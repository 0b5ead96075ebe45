#include "paletta/CommandSeams.h"

#include "cutlist/CuttingList.h"
#include "generation/ReinforcementCommand.h"
#include "vasalas/CuttingListExport.h"

// The palette's commands. Complex elements are not built yet: their seams
// do nothing and answer that nothing was made.
namespace PaletteSeam {

bool CreateComplexElement(ObjectCreator&) {
    return false;
}

bool ModifyComplexElement(ObjectModifier&) {
    return false;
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
