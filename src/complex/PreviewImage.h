// The preview picture of a complex element for the "Edit object" list.
#pragma once

#include "acapi/HostTypes.h"

// Saves a picture of the element, zoomed to its pieces and with its section
// shown, into the host's temporary folder as "<GUID>.jpg", and writes the
// file's path into imagePath (1000 bytes; "" when no picture was saved). The
// element's "bShowSection" and the view's zoom are restored on every way out.
GSErrCode MakePreviewImage(const API_Guid& guid, char* imagePath);

// Forgets that a save failed before; only for tests, which stand for a fresh
// loading of the add-on.
void ResetPreviewSaveFailure();
