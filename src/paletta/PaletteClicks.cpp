// A click on a palette entry: the common prologue (library loaded, suspend
// groups on, selection check), then the entry's command.
#include "paletta/CommandSeams.h"
#include "paletta/ObjectCommands.h"
#include "paletta/VasalasPaletta.h"

#include "host/CallbackGuard.h"
#include "host/ResourceStrings.h"
#include "vasalas/LibraryLoading.h"
#include "vasalas/SelectionCheck.h"
#include "vasalas/SuspendGroups.h"

#include <optional>

namespace {

constexpr int32_t SuspendGroupsNotOnMessage = 77; // in list 130

// Library loading, suspend groups and the selection check, in this order.
// Answers whether the command may run; suspend groups stays switched on
// until `suspendGroups` goes. A command does not run without suspend groups.
bool Prologue(std::optional<SuspendGroupsOn>& suspendGroups) {
    LoadReinforcementLibrary();
    suspendGroups.emplace();
    if (!suspendGroups->IsOn()) {
        ReportResAlert(130, SuspendGroupsNotOnMessage);
        return false;
    }
    return PrepareSelectedObjects() == NoError;
}

using ComplexCommand = bool (*)();

struct PushMenuCommands {
    ComplexCommand create;
    ComplexCommand edit;
};
constexpr PushMenuCommands PushMenuEntryCommands[] = {
    {&CreateCrowning, &EditCrowning},
    {&CreateBeam, &EditBeam},
    {&CreateColumn, &EditColumn},
};

void RunButtonCommand(std::size_t index) {
    switch (index) {
    case 3:
        PaletteSeam::CreateReinforcementForSelection(API_SlabID);
        break;
    case 4:
        PaletteSeam::CreateReinforcementForSelection(API_WallID);
        break;
    case 5:
        PaletteSeam::CreateReinforcementForSelection(API_RoofID);
        break;
    case 6:
        PaletteSeam::CreateCuttingList(3);
        break;
    case 7:
        PaletteSeam::ExportCuttingList();
        break;
    default:
        break;
    }
}

} // namespace

void VasalasPaletta::ButtonClicked(const DG::ButtonClickEvent& ev) {
    GuardedCall(
        [&] {
            const int16_t source = ev.GetSource() != nullptr ? ev.GetSource()->GetId() : 0;
            std::size_t index = 0;
            while (index < entries_.size() && entries_[index].Control().GetId() != source)
                ++index;
            if (index == entries_.size())
                return 0;
            std::optional<SuspendGroupsOn> suspendGroups;
            if (Prologue(suspendGroups))
                RunButtonCommand(index);
            return 0;
        },
        0);
}

void VasalasPaletta::PushMenuCheckChanged(const DG::PushMenuCheckChangeEvent& ev) {
    GuardedCall(
        [&] {
            const int16_t source = ev.GetSource() != nullptr ? ev.GetSource()->GetId() : 0;
            std::size_t index = 0;
            while (index < entries_.size() &&
                   !(entries_[index].pushMenu && entries_[index].pushMenu->GetId() == source))
                ++index;
            if (index == entries_.size())
                return 0;
            DG::PushMenuCheck& menu = *entries_[index].pushMenu;
            if (ev.WasStateChange())
                menu.Check();
            std::optional<SuspendGroupsOn> suspendGroups;
            if (!Prologue(suspendGroups) || index >= std::size(PushMenuEntryCommands))
                return 0;
            const PushMenuCommands& commands = PushMenuEntryCommands[index];
            // Creation and editing leave suspend groups on.
            suspendGroups->LeaveOn();
            (menu.GetSelectedItem() == 1 ? commands.create : commands.edit)();
            return 0;
        },
        0);
}
