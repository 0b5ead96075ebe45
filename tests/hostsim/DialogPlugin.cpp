// A small plug-in for the dialog kit's tests: its menu items run the add-on's
// dialog resources through the kit's calls, with handlers that behave the way
// the add-on's dialogs do (refuse an empty or used ID, enable OK only while a
// list row is selected).
#include "DG/DG.h"
#include "KitsHost.h"
#include "TestPluginEntry.h"
#include "acapi/HostServices.h"

#include <cstring>
#include <string>

namespace {

// g_table is a copy of the host's service table, made in SetImportedFuncAddrs. g_token is set in
// Initialize and cleared in FreeData, and every service call passes it.
HostServiceTable g_table;
HostToken g_token = nullptr;
const HostNamedServices& T() {
    return g_table;
}

// Converts UTF-8 text to a UniString and writes it as a report. These reports are what the tests
// read back from the journal.
void Report(const std::string& text) {
    const GS::UniString u = GS::UniString::FromUtf8(text);
    T().WriteReport(g_token, u.ToUStr(), true);
}

// The plug-in's own resource module. Every dialog and alert is loaded from it, so the resource ids
// refer to this plug-in's resources.
const HostResourceModule* Module() {
    return T().OwnResourceModule(g_token);
}

// On init, the handler makes item 6 a layer pop-up through the 'SUCC' interface call, hides
// warning item 5 and ticks item 7. A change on item 6 reports the chosen layer. Item 2 cancels.
// Item 1 returns 0, which keeps the dialog open, when the ID is empty or "C1"; otherwise it
// reports the ID, the layer and the tick, and closes with DG_OK.
int16_t ObjectIdHandler(int16_t message, int16_t dialId, int16_t item, DGUserData) {
    switch (message) {
    case DG_MSG_INIT: {
        API_UCCallbackType uc{APIUserControlType_Layer, dialId, 6};
        T().Interface(g_token, FourCC("SUCC"), &uc, nullptr);
        DGSetItemVisible(dialId, 5, false);
        DGSetItemValLong(dialId, 7, 1);
        return 0;
    }
    case DG_MSG_CHANGE:
        if (item == 6)
            Report("layer " + std::to_string(DGGetItemValLong(dialId, 6)));
        return 0;
    case DG_MSG_CLICK: {
        if (item == 2)
            return DG_CANCEL;
        if (item != 1)
            return 0;
        const std::string id = DGGetItemText(dialId, 4).ToUtf8();
        if (id.empty()) {
            Report("ID must be at least 1 character long!");
            return 0;
        }
        // The warning is hidden again on each accepted OK attempt, so it stays visible only while
        // the last ID tried was "C1".
        DGSetItemVisible(dialId, 5, false);
        if (id == "C1") {
            DGSetItemVisible(dialId, 5, true);
            return 0;
        }
        Report("ID " + id + " layer " + std::to_string(DGGetItemValLong(dialId, 6)) + " cut " +
               std::to_string(DGGetItemValLong(dialId, 7)));
        return DG_OK;
    }
    default:
        return 0;
    }
}

// On init, the handler turns drawing off, clears all rows, sets the row and image sizes, adds
// three rows at the bottom (numbered from 1), and turns drawing back on. Only row 1 gets an image
// path. OK stays disabled until a change message shows at least one selected row.
int16_t EditObjectHandler(int16_t message, int16_t dialId, int16_t item, DGUserData) {
    if (message == DG_MSG_INIT) {
        DGListViewDisableDraw(dialId, 4);
        DGListViewDeleteItem(dialId, 4, DG_ALL_ITEMS);
        DGListViewSetItemSize(dialId, 4, 235, 255);
        DGListViewSetImageSize(dialId, 4, 225, 225);
        const char* const texts[] = {"B1 [3 pcs]", "B2 [1 pcs]", "B3 [2 pcs]"};
        for (int i = 0; i < 3; ++i) {
            DGListViewInsertItem(dialId, 4, DG_LIST_BOTTOM);
            DGListViewSetItemText(dialId, 4, i + 1, GS::UniString(texts[i]));
            DGListViewSetItemImage(dialId, 4, i + 1, i == 0 ? "/tmp/b1.jpg" : "");
        }
        DGListViewEnableDraw(dialId, 4);
        DGRedrawItem(dialId, 4);
        DGDisableItem(dialId, 1);
    } else if (message == DG_MSG_CHANGE && item == 4) {
        if (DGListViewGetSelCount(dialId, 4) > 0)
            DGEnableItem(dialId, 1);
        else
            DGDisableItem(dialId, 1);
    } else if (message == DG_MSG_CLICK && item == 1) {
        // Selected index 0 is the first selected row, so with rows 1 and 3 selected the report is
        // "chosen 1 of 2".
        Report("chosen " + std::to_string(DGListViewGetSelected(dialId, 4, 0)) + " of " +
               std::to_string(DGListViewGetSelCount(dialId, 4)));
        return DG_OK;
    } else if (message == DG_MSG_CLICK && item == 2) {
        return DG_CANCEL;
    }
    return 0;
}

// The clicked item number becomes the dialog's result, so OK gives 1 and Cancel gives 2. Any other
// message keeps the dialog open.
int16_t LockedLayerHandler(int16_t message, int16_t, int16_t item, DGUserData) {
    return message == DG_MSG_CLICK && (item == 1 || item == 2) ? item : 0;
}

// Items 1 to 3 open the three dialogs and report their results, 4 shows the alert, and 5 runs a
// save dialog filtered to *.txt. Items 6 and 7 call the kit wrongly on purpose: one asks for a
// dialog that is not in the resources, the other sets an item text with no dialog open.
GSErrCode MenuHandler(const API_MenuParams* p) {
    switch (p->itemIndex) {
    case 1:
        Report("result " + std::to_string(DGModalDialog(Module(), 32511, ObjectIdHandler, 0)));
        break;
    case 2:
        Report("result " + std::to_string(DGModalDialog(Module(), 32512, EditObjectHandler, 0)));
        break;
    case 3:
        Report("result " + std::to_string(DGModalDialog(Module(), 32510, LockedLayerHandler, 0)));
        break;
    case 4:
        Report("alert " + std::to_string(DGResAlert(Module(), 32520)));
        break;
    case 5: {
        DG::FileDialog dialog(DG::FileDialog::Save);
        dialog.AddFilter(GS::UniString("*.txt"), 1);
        Report(dialog.Invoke() ? "file " + dialog.GetSelectedFile().ToPath() : "file cancelled");
        break;
    }
    case 6:
        Report("result " + std::to_string(DGModalDialog(Module(), 999, LockedLayerHandler, 0)));
        break;
    case 7:
        DGSetItemText(32511, 4, GS::UniString("late"));
        break;
    default:
        break;
    }
    return NoError;
}

int32_t CheckEnvironment(API_EnvirParams*) {
    return 2;
}

// Registers menu 32510. Its item indexes are the ones MenuHandler switches on.
GSErrCode RegisterInterface() {
    return T().RegisterMenu(32510, 32510, 0, 1);
}

GSErrCode Initialize(HostToken token) {
    g_token = token;
    return T().InstallMenuHandler(g_token, 32510, MenuHandler);
}

// Clears the token and unbinds the kit, so no kit call reaches the host after the plug-in has let
// go.
GSErrCode FreeData() {
    g_token = nullptr;
    KitsBindHost(nullptr);
    return NoError;
}

} // namespace

EXPORT GSErrCode GetExportedFuncAddrs(AddOnEntryRecord* rec) {
    FillTestEntryRecord(rec, CheckEnvironment, RegisterInterface, Initialize, FreeData);
    return NoError;
}

EXPORT GSErrCode SetImportedFuncAddrs(const HostServiceTable* table) {
    // The table is copied first and the kit is bound to the copy, so the binding outlives the
    // caller's table.
    std::memcpy(&g_table, table, sizeof g_table);
    KitsBindHost(&g_table);
    return NoError;
}
