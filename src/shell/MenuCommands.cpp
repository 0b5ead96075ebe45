/*
 * Dispatches a menu pick: an update check on every pick, then either loading the library and
 * opening the palette, or opening the manual.
 */
#include "shell/MenuCommands.h"

#include "host/SuspendGroups.h"
#include "library/LibraryLoading.h"
#include "paletta/VasalasPaletta.h"
#include "shell/UsersManual.h"
#include "update/UpdateCheck.h"

#include "DG/DG.h"

void RunMenuCommand(int32_t menuResId, int32_t itemIndex) {
    CheckForUpdate();

    // SuspendGroupsOn lives until the function returns.
    SuspendGroupsOn suspendGroups;
    DGResetDialogRectangles();

    if ((menuResId == MainMenuResId && itemIndex == 1) || menuResId == SecondMenuResId) {
        LoadLibraryCommand();
        OpenVasalasPaletta();
    } else if (menuResId == MainMenuResId && itemIndex == 2) {
        OpenUsersManual();
    }
}
