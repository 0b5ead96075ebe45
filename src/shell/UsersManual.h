// Opening the user's manual beside the add-on.
#pragma once

#include "IO/Folder.h"

// Opens the first PDF file of the add-on's folder with the shell.
void OpenUsersManual();

// Folder enumeration callback: points the location in userData at the first
// "pdf" file and stops.
bool FindManualPdfCallback(const IO::Location& folder, const IO::Name& name, bool isFolder,
                           void* userData);
