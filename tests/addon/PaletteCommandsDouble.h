// The palette's commands as doubles that record each call, with the host's
// suspend-groups setting at the time of the call; the checks before them are
// the add-on's own.
#pragma once

#include "paletta/PaletteCommands.h"

#include <string>
#include <vector>

struct PaletteCommandCall {
    std::string command; // "create", "edit", "reinforce", "cutting-list", "export"
    int argument = 0;    // kind, element type or mode; 0 for the export
    bool suspendGroups = false;

    bool operator==(const PaletteCommandCall& o) const {
        return command == o.command && argument == o.argument && suspendGroups == o.suspendGroups;
    }
};

std::vector<PaletteCommandCall>& PaletteCommandCalls();

// The add-on's table with every command replaced by its recording double.
PaletteCommands RecordingPaletteCommands();
