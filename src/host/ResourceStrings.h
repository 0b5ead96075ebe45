// Message texts from the add-on's string lists.
#pragma once

#include <cstdint>

namespace GS {
class UniString;
}
struct HostResourceModule;

// String `index` (from 1) of list `listId` as an 8-bit text. The text lives in
// one of ten ring buffers and stays valid until ten further calls. A string
// that cannot be fetched gives a failure text in its place.
const char* GetResString(int32_t listId, int32_t index);

// The same string straight into a UniString (for dialog texts); empty when missing.
GS::UniString GetResUniString(int32_t listId, int32_t index);

// Shows an 8-bit text as an alert.
void ReportAlert(const char* text8);

// Shows string `index` of list `listId` as an alert.
void ReportResAlert(int32_t listId, int32_t index);

// The add-on's own resource module for its dialogs; when the host gives none,
// says so in a plain alert (the string lists cannot be read either) and on
// standard error, and answers nullptr: the caller stops.
const HostResourceModule* OwnResourcesForDialog();
