/*
 * Asks the user, in a modal dialog from the add-on's own resources, whether locked layers may be
 * unlocked, and turns the clicked button into the answer.
 */
#include "cutlist/LockedLayerDialog.h"

#include "host/HostCalls.h"
#include "host/ResourceStrings.h"

#include "DG/DG.h"

namespace Cutlist {

int16_t LockedLayerDialogCallback(int16_t message, int16_t, int16_t item, DGUserData) {
    if (message == DG_MSG_CLICK && (item == 1 || item == 2))
        return item;
    return 0;
}

bool AskUnlockLayers() {
    const HostResourceModule* module = OwnResourcesForDialog();
    // Without a resource module the answer is "No".
    return module != nullptr &&
           DGModalDialog(module, LockedLayerDialogId, LockedLayerDialogCallback, 0) == 1;
}

} // namespace Cutlist
