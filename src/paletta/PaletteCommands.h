// What the palette runs, given to it when it is made: the add-on's own
// commands, or a test's doubles. The palette reaches no command itself; a
// command left null does nothing.
#pragma once

#include "acapi/HostTypes.h"

#include <functional>

struct PaletteCommands {
    // The checks before every command, in this order around switching the
    // host's suspend groups on.
    // Loads the object library; its answer is not looked at.
    GSErrCode (*loadLibrary)() = nullptr;
    // Checks the library parts and the selected objects; 0 lets the command
    // run, else its messages have been shown.
    GSErrCode (*prepareSelection)() = nullptr;

    // Crowning, Beam and Column: a complex element of the kind (1 crowning,
    // 2 beam, 3 column) created or edited; the answer is not looked at.
    bool (*createComplexElement)(int32_t kind) = nullptr;
    bool (*editComplexElement)(int32_t kind) = nullptr;
    // Slab, Wall and Roof: reinforcement on the selected elements of the
    // type. The command calls entriesOff once it has taken the selection:
    // the palette then switches its entries off until the selection changes.
    void (*createReinforcement)(API_ElemTypeID type,
                                const std::function<void()>& entriesOff) = nullptr;
    // Cutting List: the cutting-list command in the mode.
    void (*createCuttingList)(int32_t mode) = nullptr;
    // Export: the selected cutting list into a file.
    void (*exportCuttingList)() = nullptr;
};
