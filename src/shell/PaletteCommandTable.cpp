/*
 * Fills the command table that InitializeAddOn hands to RegisterPaletteWindow, pointing each
 * palette command at the add-on's function for it.
 */
#include "shell/PaletteCommandTable.h"

#include "complex/ObjectCommands.h"
#include "cutlist/CuttingList.h"
#include "export/CuttingListExport.h"
#include "generation/ReinforcementCommand.h"
#include "library/LibraryLoading.h"
#include "library/SelectionCheck.h"

namespace {

// Forwards both arguments unchanged to CreateReinforcementForSelection.
void CreateReinforcement(API_ElemTypeID type, const std::function<void()>& entriesOff) {
    CreateReinforcementForSelection(type, entriesOff);
}

} // namespace

PaletteCommands AddOnPaletteCommands() {
    // Fields not assigned below keep the values PaletteCommands is built with.
    PaletteCommands commands;
    commands.loadLibrary = &LoadReinforcementLibrary;
    commands.prepareSelection = &PrepareSelectedObjects;
    commands.createComplexElement = &CreateComplexElementOfKind;
    commands.editComplexElement = &EditComplexElementOfKind;
    commands.createReinforcement = &CreateReinforcement;
    commands.createCuttingList = &CreateCuttingList;
    commands.exportCuttingList = &ExportCuttingList;
    return commands;
}
