/*
 * Dispatches a menu choice: after the update check and with suspend groups held on, main item 1 or
 * any second-menu item loads the library and opens the palette, while main item 2 opens the
 * manual.
 */
#include "vasalas/MenuCommands.h"

#include "host/SuspendGroups.h"
#include "paletta/VasalasPaletta.h"
#include "vasalas/LibraryLoading.h"
#include "vasalas/UpdateCheck.h"
#include "vasalas/UsersManual.h"

#include "DG/DG.h"

void RunMenuCommand(int32_t menuResId, int32_t itemIndex) {
    CheckForUpdate();

    // The guard restores the host's setting when this function returns, whichever branch ran.
    SuspendGroupsOn suspendGroups;
    DGResetDialogRectangles();

    if ((menuResId == MainMenuResId && itemIndex == 1) || menuResId == SecondMenuResId) {
        LoadLibraryCommand();
        OpenVasalasPaletta();
    } else if (menuResId == MainMenuResId && itemIndex == 2) {
        OpenUsersManual();
    }
}
