/*
 * Builds a palette command table from the add-on's own, its five commands swapped for functions
 * that only append a call record to one shared list.
 */
#include "PaletteCommandsDouble.h"

#include "AddonHost.h"
#include "shell/PaletteCommandTable.h"

// A function-local static: the list outlives each test, so callers clear it between runs.
std::vector<PaletteCommandCall>& PaletteCommandCalls() {
    static std::vector<PaletteCommandCall> calls;
    return calls;
}

namespace {

// Suspend groups is read at call time, showing whether the prologue had switched it on.
void Record(const char* command, int argument) {
    PaletteCommandCalls().push_back({command, argument, TheHost().project().suspendGroups});
}

bool Create(int32_t kind) {
    Record("create", kind);
    return true;
}

bool Edit(int32_t kind) {
    Record("edit", kind);
    return true;
}

void Reinforce(API_ElemTypeID type, const std::function<void()>&) {
    Record("reinforce", type);
}

void CuttingList(int32_t mode) {
    Record("cutting-list", mode);
}

void Export() {
    Record("export", 0);
}

} // namespace

PaletteCommands RecordingPaletteCommands() {
    PaletteCommands commands = AddOnPaletteCommands();
    commands.createComplexElement = &Create;
    commands.editComplexElement = &Edit;
    commands.createReinforcement = &Reinforce;
    commands.createCuttingList = &CuttingList;
    commands.exportCuttingList = &Export;
    return commands;
}
