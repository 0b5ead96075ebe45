// Dialog and alert resources of the plug-in's resource file, as the stand-in
// host reads them (format in resources/FORMAT.md).
#pragma once

#include <picojson.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hostsim {

enum class DialogItemKind { Button, Static, Edit, Check, Popup, ListView, User };

const char* DialogItemKindName(DialogItemKind kind);

struct DialogItemResource {
    DialogItemKind kind = DialogItemKind::Static;
    int32_t x = 0, y = 0, width = 0, height = 0;
    std::string text;                 // UTF-8
    int32_t maxChars = 0;             // edit texts; 0: no limit
    std::vector<std::string> entries; // pop-ups
};

struct DialogResource {
    int32_t id = 0;
    std::string title;
    int32_t x = 0, y = 0, width = 0, height = 0;
    std::vector<DialogItemResource> items; // item k at k-1
};

struct AlertResource {
    int32_t id = 0;
    std::string title, text, note;
    std::vector<std::string> buttons; // button k at k-1
};

// Reads the "dialogs" and "alerts" objects of the resource file's root; a
// resource that breaks the format is refused with a message naming it.
bool ParseDialogResources(const picojson::object& root, std::map<int32_t, DialogResource>* dialogs,
                          std::map<int32_t, AlertResource>* alerts, std::string* error);

} // namespace hostsim
