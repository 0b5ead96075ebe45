/*
 * Defines the palette's command seams as doubles that only append a call record, naming the
 * command and the creator's or modifier's kind, to one shared list.
 */
#include "PaletteSeamsDouble.h"

#include "AddonHost.h"
#include "paletta/CommandSeams.h"
#include "paletta/ObjectCommands.h"

#include <ostream>

std::vector<PaletteCommandCall>& PaletteCommandCalls() {
    static std::vector<PaletteCommandCall> calls;
    return calls;
}

namespace {

// Suspend groups is read at call time, so each record shows the setting the command ran under.
void Record(const char* command, int argument) {
    PaletteCommandCalls().push_back({command, argument, TheHost().project().suspendGroups});
}

} // namespace

namespace PaletteSeam {

bool CreateComplexElement(ObjectCreator& creator) {
    Record("create", creator.Kind());
    return true;
}

bool ModifyComplexElement(ObjectModifier& modifier) {
    Record("edit", modifier.Kind());
    return true;
}

void CreateReinforcementForSelection(API_ElemTypeID type) {
    Record("reinforce", type);
}

void CreateCuttingList(int32_t mode) {
    Record("cutting-list", mode);
}

void ExportCuttingList() {
    Record("export", 0);
}

} // namespace PaletteSeam
