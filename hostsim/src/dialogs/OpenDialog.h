// A modal dialog while it runs: the tree of items built from its resource,
// each with the state the user and the plug-in change.
#pragma once

#include "acapi/HostTypes.h"
#include "dialogs/DialogResources.h"

#include <string>
#include <vector>

namespace hostsim {

struct ListRow {
    std::u16string text;
    std::string picture;      // file of the row's picture (UTF-8), "" for none
    int32_t pictureWidth = 0; // its size in pixels, when the image kit gave it
    int32_t pictureHeight = 0;
    bool selected = false;
};

struct DialogItem {
    DialogItemKind kind = DialogItemKind::Static;
    std::u16string text;
    int32_t value = 0; // check box 0 / 1, pop-up entry from 1, layer of a layer pop-up
    bool visible = true;
    bool enabled = true;
    int32_t maxChars = 0;
    std::vector<std::string> entries; // pop-up
    int32_t hostControl = 0;          // user items: the host control type once turned ('SUCC')
    // List views
    std::vector<ListRow> rows;
    bool drawing = true;
    int32_t itemWidth = 0, itemHeight = 0, imageWidth = 0, imageHeight = 0;
    int32_t redraws = 0;
};

struct OpenDialog {
    OpenDialog(const DialogResource& res, DGDialCallBack handler, DGUserData userData);

    // Item k (from 1), or null.
    DialogItem* Item(int32_t k);
    // "dialog 32511 item 4 (edit)"
    std::string Name(int32_t k) const;

    int32_t resId;
    std::string title;
    std::vector<DialogItem> items;
    DGDialCallBack handler;
    DGUserData userData;
    bool closed = false;
    int16_t result = 0;
};

} // namespace hostsim
