// What the user does in one modal dialog: a list of actions played in order
// once the dialog has been initialised. Each action names its scenario line,
// so a failure can point at it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hostsim {

enum class DialogActionKind {
    Type,   // replaces an edit text's text, then sends the change message
    Tick,   // sets a check box to values[0] (1 on, 0 off), then change
    Pick,   // pop-up entry values[0] (from 1) or the layer of a host layer pop-up, then change
    Set,    // Tick or Pick, whichever the item takes
    Select, // selects exactly the list view rows in values (from 1), then change
    Click,  // sends the click message; an item number answered closes the dialog
    Expect, // checks the item: what is text, value, visible, enabled, rows, row,
            // selected, item-size or image-size
};

struct DialogAction {
    DialogActionKind kind = DialogActionKind::Click;
    int line = 0;
    int32_t item = 0;
    std::string text;            // Type, Expect text / row
    std::vector<int32_t> values; // Tick, Pick, Set, Select, Expect
    std::string what;            // Expect
};

struct DialogScript {
    int32_t resId = 0; // the dialog resource the script is for; 0: whichever opens
    int line = 0;      // where the script starts
    std::vector<DialogAction> actions;
};

struct AlertAnswer {
    int32_t button = 1; // from 1
    int line = 0;
};

} // namespace hostsim
