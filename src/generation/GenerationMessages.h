// What generation and its update tell the user when a host service fails:
// the messages of string list 130 that generation adds.
#pragma once

#include <cstdint>

namespace GenerationMessage {
constexpr int32_t SelectionUnreadable = 14; // "Error while reading the selected elements!"
constexpr int32_t SettingsDialogFailed = 78;
constexpr int32_t DefaultObjectUnreadable = 79;
constexpr int32_t AlertFailed = 80;
constexpr int32_t PointInputFailed = 81;
constexpr int32_t UndoStepFailed = 82;
constexpr int32_t ElementsNotPlaced = 83; // "%d element(s) ..."
constexpr int32_t ObjectsLeft = 84;       // "%d reinforcement object(s) ..."
constexpr int32_t ObjectsNotDeleted = 85;
constexpr int32_t LinkedUnreadable = 86;
} // namespace GenerationMessage

// Tells the user that the command could not run and why (string index of
// list 130). Without the add-on's own resources the text cannot be read: a
// line goes to standard error instead.
void ReportCommandFailed(int32_t index);

// Tells the user a count: string index of list 130 holds one "%d".
void ReportCount(int32_t index, int count);
