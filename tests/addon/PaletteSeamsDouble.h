// Records the commands that the palette starts, with the host's
// suspend-groups setting at the time of the call.
#pragma once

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
