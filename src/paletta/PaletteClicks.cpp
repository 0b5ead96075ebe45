// A click on a palette entry: the common prologue (library loaded, suspend
// groups on, selection check), then the entry's command.
#include "paletta/PaletteEntries.h"
#include "paletta/VasalasPaletta.h"

#include "RebarionStrings.h"
#include "host/CallbackGuard.h"
#include "host/ResourceStrings.h"
#include "host/SuspendGroups.h"

#include <optional>

namespace {

constexpr int32_t SuspendGroupsNotOnMessage = Msg::kSuspendGroupsNotOn;

// Library loading, suspend groups and the selection check, in this order.
// Answers whether the command may run; suspend groups stays switched on
// until `suspendGroups` goes. A command does not run without suspend groups.
bool Prologue(const PaletteCommands& commands, std::optional<SuspendGroupsOn>& suspendGroups) {
    if (commands.loadLibrary != nullptr)
        commands.loadLibrary();
    suspendGroups.emplace();
    if (!suspendGroups->IsOn()) {
        ReportResAlert(130, SuspendGroupsNotOnMessage);
        return false;
    }
    return commands.prepareSelection == nullptr || commands.prepareSelection() == NoError;
}

// Once a command has taken the selection, the palette's entries stay off
// until the selection changes.
void EntriesOff() {
    if (VasalasPaletta* palette = GetVasalasPaletta())
        palette->DisableAllButCuttingList();
}

// The entry's command; a push menu's item 1 creates, any other edits.
void RunEntryCommand(const PaletteCommands& commands, const PaletteEntryKind& kind,
                     int32_t menuItem) {
    switch (kind.command) {
    case EntryCommand::ComplexElement: {
        const auto command =
            menuItem == 1 ? commands.createComplexElement : commands.editComplexElement;
        if (command != nullptr)
            command(kind.argument);
        break;
    }
    case EntryCommand::Reinforcement:
        if (commands.createReinforcement != nullptr)
            commands.createReinforcement(kind.type, &EntriesOff);
        break;
    case EntryCommand::CuttingList:
        if (commands.createCuttingList != nullptr)
            commands.createCuttingList(kind.argument);
        break;
    case EntryCommand::Export:
        if (commands.exportCuttingList != nullptr)
            commands.exportCuttingList();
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
            // A push menu's commands run from its items only.
            if (Prologue(commands_, suspendGroups) && entries_[index].iconButton)
                RunEntryCommand(commands_, PaletteEntryKinds[index], 1);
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
            if (!Prologue(commands_, suspendGroups))
                return 0;
            // Creation and editing leave suspend groups on.
            suspendGroups->LeaveOn();
            RunEntryCommand(commands_, PaletteEntryKinds[index], menu.GetSelectedItem());
            return 0;
        },
        0);
}
