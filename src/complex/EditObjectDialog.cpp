/*
 * Gathers the complex elements of one kind into one dialog entry per ID and runs the dialog that
 * lists them. CollectComplexElements walks the object elements and keeps those whose part matches
 * the kind. For each one it reads the ID and adds the GUID under that ID, making a preview picture
 * for each new ID. The handler fills the list view on init and enables OK only while a row is
 * selected. On OK it keeps just the chosen entry, as entries[0], and stores the cutting-list
 * choice both in the preferences and in the dialog data.
 */
#include "complex/EditObjectDialog.h"

#include "DG/DG.h"
#include "GS/UniString.h"
#include "GX/Image.h"
#include "RebarionStrings.h"
#include "complex/ComplexElementPreferences.h"
#include "complex/ComplexKinds.h"
#include "complex/IronIdReading.h"
#include "complex/ObjectElementScan.h"
#include "complex/PreviewImage.h"
#include "host/HostCalls.h"
#include "host/HostHandle.h"
#include "host/ProcessWindow.h"
#include "host/ResourceStrings.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

namespace {

// Item numbers of the dialog's resource.
enum Item : int16_t {
    OkButton = 1,
    CancelButton = 2,
    List = 4,
    CuttingListCheck = 5,
};

// Only the first braced GUID of a part's unique ID is compared.
constexpr std::size_t MainGuidLength = 38;

// userData carries the EditObjectDialogData* the dialog was opened with.
EditObjectDialogData& Data(DGUserData userData) {
    return *reinterpret_cast<EditObjectDialogData*>(userData);
}

bool IsOfKind(const HostElementRecord& element, const char* kindUnID) {
    HostLibPartRecord part{};
    part.index = element.object.libInd;
    if (HostGetLibraryPart(&part) != NoError)
        return false;
    // Both IDs must have at least 38 characters, so a shorter one never matches on a prefix alone.
    // strnlen keeps the part's ID read inside its array.
    return std::strlen(kindUnID) >= MainGuidLength &&
           strnlen(part.ownUnID, sizeof part.ownUnID) >= MainGuidLength &&
           std::strncmp(part.ownUnID, kindUnID, MainGuidLength) == 0;
}

// A linear, exact and case-sensitive search in which the first equal ID wins.
CompDialInfo* FindEntry(GS::VAArray<CompDialInfo*>& entries, const char* id) {
    for (uint32_t i = 0; i < entries.GetItemCount(); ++i)
        if (std::strcmp(entries[i]->ID, id) == 0)
            return entries[i];
    return nullptr;
}

void FillRow(int16_t dialId, int32_t row, const CompDialInfo& entry) {
    char text[1024];
    // The row text is the ID followed by the element count and the unit word: an ID "C12" with 4
    // elements shows "C12 [4 <unit>]". snprintf cuts it at 1023 characters.
    std::snprintf(text, sizeof text, "%s [%d %s]", entry.ID,
                  static_cast<int>(entry.elements.GetItemCount()),
                  GetResString(130, Msg::kPiecesUnit));
    DGListViewSetItemText(dialId, List, row, GS::UniString(text, CC_Default));
    if (entry.imagePath[0] == '\0')
        return;
    // A picture that was never written, or cannot be read, leaves the row without one.
    try {
        const GX::Image image(IO::Location(std::string(entry.imagePath)));
        DGListViewSetItemImage(dialId, List, row, image.ToNativeImage());
    } catch (const std::exception&) {
    }
}

void Initialise(int16_t dialId, EditObjectDialogData& data) {
    // Drawing is held off while rows are inserted, then enabled and redrawn once.
    DGListViewDisableDraw(dialId, List);
    DGListViewDeleteItem(dialId, List, DG_ALL_ITEMS);
    DGListViewSetItemSize(dialId, List, 235, 255);
    DGListViewSetImageSize(dialId, List, 225, 225);
    {
        const char* const title = "Filling list view...";
        ProcessWindow window(title, 1);
        window.StartPhase(1, title, static_cast<int32_t>(data.entries.GetItemCount()));
        for (uint32_t i = 0; i < data.entries.GetItemCount(); ++i) {
            // List-view rows are 1-based, so entry i goes to row i + 1, which is also the progress
            // value.
            const int32_t row = static_cast<int32_t>(i + 1);
            window.SetValue(row);
            if (!DGListViewInsertItem(dialId, List, DG_LIST_BOTTOM))
                break;
            FillRow(dialId, row, *data.entries[i]);
            // Cancelling or a failed insert leaves a shorter list, but the entries themselves are
            // all kept.
            if (window.Cancelled())
                break;
        }
    }
    DGListViewEnableDraw(dialId, List);
    DGRedrawItem(dialId, List);
    ComplexElementPreferences prefs;
    // If the preferences cannot be read, the box starts checked.
    const bool withList = ReadComplexElementPreferences(&prefs) ? prefs.withCuttingList != 0 : true;
    DGSetItemValLong(dialId, CuttingListCheck, withList ? 1 : 0);
    data.withCuttingList = withList ? 1 : 0;
    // For a crowning the box is hidden, but its value is still set and later read.
    if (data.kind == ComplexKind::Crowning)
        DGSetItemVisible(dialId, CuttingListCheck, false);
    // OK stays disabled until a row is selected (see DG_MSG_CHANGE).
    DGDisableItem(dialId, OkButton);
}

int16_t ClickOk(int16_t dialId, EditObjectDialogData& data) {
    // The first selected row, 1-based; with no selection or an out-of-range row, 0 keeps the
    // dialog open.
    const int32_t chosen = DGListViewGetSelected(dialId, List, 0);
    if (chosen < 1 || chosen > static_cast<int32_t>(data.entries.GetItemCount()))
        return 0;
    // Read before the list is cut down: a failed read keeps the dialog open.
    int32_t withListValue = 0;
    if (!DGGetItemValLong(dialId, CuttingListCheck, &withListValue)) {
        ReportResAlert(130, Msg::kDialogValueUnreadable);
        return 0;
    }
    // With 3 entries and row 2 chosen, entries 0 and 1 swap, then entries 2 and 1 are deleted from
    // the end, leaving only the chosen entry at index 0.
    std::swap(data.entries[0], data.entries[static_cast<uint32_t>(chosen - 1)]);
    while (data.entries.GetItemCount() > 1) {
        const uint32_t last = data.entries.GetItemCount() - 1;
        delete data.entries[last];
        data.entries.Delete(last);
    }
    ComplexElementPreferences prefs;
    int16_t layer = 1;
    // Layer 1 is used unless the preferences hold a nonzero layer, so writing the choice back
    // keeps the stored layer.
    if (ReadComplexElementPreferences(&prefs) && static_cast<int16_t>(prefs.layer) != 0)
        layer = static_cast<int16_t>(prefs.layer);
    // Any value other than 1 counts as unchecked.
    const bool withList = withListValue == 1;
    WriteComplexElementPreferences(withList, layer);
    data.withCuttingList = withList ? 1 : 0;
    return DG_OK;
}

} // namespace

bool CollectComplexElements(int32_t kind, GS::VAArray<CompDialInfo*>& entries) {
    const char* const kindUnID = ComplexKindPartUnID(kind);
    // Answers what ForEachObjectElement answers.
    return ForEachObjectElement([&](const HostElementRecord& element) {
        if (!IsOfKind(element, kindUnID))
            return;
        char id[1000];
        // Elements without a readable ID are left out of every entry.
        if (!ReadFirstIronId(element.header.guid, id, sizeof id))
            return;
        if (CompDialInfo* entry = FindEntry(entries, id)) {
            entry->elements.Push(element.header.guid);
            return;
        }
        auto entry = std::make_unique<CompDialInfo>();
        std::memcpy(entry->ID, id, sizeof id);
        // Only the first element found for an ID gets a preview, made when its entry is made.
        MakePreviewImage(element.header.guid, entry->imagePath);
        entry->elements.Push(element.header.guid);
        entries.Push(entry.get());
        // Released only after Push, so the entry always has an owner: the unique_ptr until then,
        // entries afterwards.
        entry.release();
    });
}

int16_t EditObjectDialogHandler(int16_t message, int16_t dialId, int16_t item,
                                DGUserData userData) {
    EditObjectDialogData& data = Data(userData);
    switch (message) {
    case DG_MSG_INIT:
        Initialise(dialId, data);
        return 0;
    case DG_MSG_CHANGE:
        // OK follows the list's selection count on every change.
        if (item == List) {
            if (DGListViewGetSelCount(dialId, List) > 0)
                DGEnableItem(dialId, OkButton);
            else
                DGDisableItem(dialId, OkButton);
        }
        return 0;
    case DG_MSG_CLICK:
        // Returning DG_CANCEL or DG_OK closes the dialog; 0 keeps it open.
        if (item == CancelButton)
            return DG_CANCEL;
        if (item == OkButton)
            return ClickOk(dialId, data);
        return 0;
    default:
        return 0;
    }
}
