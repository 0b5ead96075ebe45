// The palette's eight entries, in their order: what each shows, the
// elements it works on and the command it runs.
#pragma once

#include "acapi/HostTypes.h"

#include <cstddef>
#include <cstdint>

enum PaletteEntryIndex : std::size_t {
    CrowningEntry,
    BeamEntry,
    ColumnEntry,
    SlabEntry,
    WallEntry,
    RoofEntry,
    CuttingListEntry,
    ExportEntry,
    PaletteEntryCount
};

// Which of the palette's commands (PaletteCommands) an entry runs.
enum class EntryCommand {
    ComplexElement, // item 1 creates, item 2 edits; argument: the kind
    Reinforcement,  // on the entry's element type
    CuttingList,    // argument: the mode
    Export,
};

struct PaletteEntryKind {
    int32_t text;        // label: list 201; tooltip: list 202, the edit item's 10 on
    int32_t icon;        // the icon button's, or the push menu's create item's
    int32_t editIcon;    // the push menu's edit item's; 0: an icon button
    API_ElemTypeID type; // the one type the entry works on; API_ZombieElemID: none
    EntryCommand command;
    int32_t argument;
};

constexpr int32_t EditTooltipOffset = 10;

constexpr PaletteEntryKind PaletteEntryKinds[PaletteEntryCount] = {
    {1, 32620, 32630, API_ZombieElemID, EntryCommand::ComplexElement, 1}, // Crowning
    {2, 32621, 32631, API_ZombieElemID, EntryCommand::ComplexElement, 2}, // Beam
    {3, 32622, 32632, API_ZombieElemID, EntryCommand::ComplexElement, 3}, // Column
    {4, 32614, 0, API_SlabID, EntryCommand::Reinforcement, 0},            // Slab
    {5, 32615, 0, API_WallID, EntryCommand::Reinforcement, 0},            // Wall
    {6, 32616, 0, API_RoofID, EntryCommand::Reinforcement, 0},            // Roof
    {7, 32617, 0, API_ObjectID, EntryCommand::CuttingList, 3},            // Cutting List
    {8, 32618, 0, API_ObjectID, EntryCommand::Export, 0},                 // Export
};
