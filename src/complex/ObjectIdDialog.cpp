/*
 * Runs the object ID dialog. The handler reaches its ObjectIdDialogData through userData. On init
 * it fills the layer control and the cutting-list check from the starting preferences, and it
 * keeps the layer in the data as the user changes it. On OK it checks the typed ID against the
 * collected IDs and the detail drawings, then appends it. IDs gathered earlier by CollectIronIds
 * are what the in-use check compares against, and LastId reads the accepted ID afterwards. The
 * data owns every text AddId copies and frees them all in its destructor.
 */
#include "complex/ObjectIdDialog.h"

#include "DG/DG.h"
#include "GS/UniString.h"
#include "RebarionStrings.h"
#include "RfObjectParameters.h"
#include "complex/ComplexElementPreferences.h"
#include "complex/ComplexKinds.h"
#include "complex/IronIdReading.h"
#include "complex/ObjectElementScan.h"
#include "host/HostCalls.h"
#include "host/HostHandle.h"
#include "host/ResourceStrings.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

enum Item : int16_t {
    OkButton = 1,
    CancelButton = 2,
    IdEdit = 4,
    InUseText = 5,
    LayerControl = 6,
    CuttingListCheck = 7,
};

// Bounds every ID at 1023 bytes plus the terminator, both when the dialog reads the edit text and
// when AddId stores it, and sizes the detail-name buffer.
constexpr std::size_t TextSize = 1024;

// userData must point to a live ObjectIdDialogData; nothing here checks it.
ObjectIdDialogData& Data(DGUserData userData) {
    return *reinterpret_cast<ObjectIdDialogData*>(userData);
}

// A detail drawing's name or reference takes the ID.
bool DetailTakes(const char* detailName, const char* id) {
    HostHandle list;
    // When the detail list cannot be read, no detail is taken to hold the ID.
    if (ACAPI_Database(FourCC("GDDI"), list.Out()) != NoError)
        return false;
    const int64_t n = list.Count<API_Guid>();
    if (n < 0)
        return false;
    for (int64_t i = 0; i < n; ++i) {
        API_DatabaseInfo info{};
        info.typeID = APIWind_DetailID;
        info.databaseUnId = list.At<API_Guid>(i);
        // A detail whose info cannot be read is skipped, not treated as a match.
        if (ACAPI_Database(FourCC("GDBI"), &info) != NoError)
            continue;
        const std::string name = GS::UniString(info.name).ToCStr(CC_Default);
        const std::string ref = GS::UniString(info.ref).ToCStr(CC_Default);
        // For ID "A1", a detail matches by the name "A1 " followed by the kind word, or by the
        // reference "A1".
        if (name == detailName || ref == id)
            return true;
    }
    return false;
}

void Initialise(int16_t dialId, ObjectIdDialogData& data) {
    API_UCCallbackType uc{};
    uc.typeID = APIUserControlType_Layer;
    uc.dialogID = dialId;
    uc.itemID = LayerControl;
    // Without the host's layer control the item holds no value: the stored
    // layer is kept.
    const bool layerControl = HostInterface(FourCC("SUCC"), &uc) == NoError;
    DGSetItemVisible(dialId, InUseText, false);
    int16_t layer = 1;
    bool withList = true;
    // The defaults 1 and true stand for whatever StartingPreferences leaves unset.
    StartingPreferences(&layer, &withList);
    if (layerControl)
        DGSetItemValLong(dialId, LayerControl, layer);
    DGSetItemValLong(dialId, CuttingListCheck, withList ? 1 : 0);
    data.layer = layer;
    // The data mirrors the shown values, so OK writes a layer even if the layer control was never
    // changed.
    data.withCuttingList = withList ? 1 : 0;
    // For crowning the check is only hidden; ClickOk still reads its value.
    if (data.kind == ComplexKind::Crowning)
        DGSetItemVisible(dialId, CuttingListCheck, false);
}

// Answers the item that closes the dialog, 0 to stay open.
int16_t ClickOk(int16_t dialId, ObjectIdDialogData& data) {
    // Cut to the same 1023 bytes AddId keeps, so the text checked for use is the text stored.
    const std::string id = DGGetItemText(dialId, IdEdit).ToCStr(CC_Default).substr(0, TextSize - 1);
    if (id.empty()) {
        ReportResAlert(130, Msg::kIdTooShort);
        return 0;
    }
    // Hides the message from an earlier refused try before checking again.
    DGSetItemVisible(dialId, InUseText, false);
    if (IronIdInUse(data, id.c_str())) {
        DGSetItemVisible(dialId, InUseText, true);
        return 0;
    }
    int32_t withList = 0;
    if (!DGGetItemValLong(dialId, CuttingListCheck, &withList)) {
        ReportResAlert(130, Msg::kDialogValueUnreadable);
        return 0;
    }
    // Appended last so that LastId answers it; the layer saved is the one tracked since
    // Initialise.
    data.AddId(id.c_str());
    data.withCuttingList = withList > 0 ? 1 : 0;
    WriteComplexElementPreferences(data.withCuttingList != 0, data.layer);
    return DG_OK;
}

} // namespace

ObjectIdDialogData::~ObjectIdDialogData() {
    // Each entry was allocated with new[] by AddId.
    for (uint32_t i = 0; i < IDs.GetItemCount(); ++i)
        delete[] IDs[i];
}

void ObjectIdDialogData::AddId(const char* id) {
    // A 2000-byte text is stored as its first 1023 bytes plus a terminator.
    const std::size_t n = std::min<std::size_t>(std::strlen(id), TextSize - 1);
    char* copy = new char[n + 1];
    std::memcpy(copy, id, n);
    copy[n] = '\0';
    // If Push throws, the copy is freed before rethrowing, so the array never holds half an entry.
    try {
        IDs.Push(copy);
    } catch (...) {
        delete[] copy;
        throw;
    }
}

const char* ObjectIdDialogData::LastId() const {
    return IDs.GetItemCount() == 0 ? "" : IDs[IDs.GetItemCount() - 1];
}

bool IronIdInUse(const ObjectIdDialogData& data, const char* id) {
    // Byte comparison: "a1" and "A1" count as different IDs.
    for (uint32_t i = 0; i < data.IDs.GetItemCount(); ++i)
        if (std::strcmp(data.IDs[i], id) == 0)
            return true;
    char detailName[TextSize];
    // snprintf cuts the name at 1023 bytes.
    std::snprintf(detailName, sizeof detailName, "%s %s", id, ComplexKindWord(data.kind));
    return DetailTakes(detailName, id);
}

bool CollectIronIds(ObjectIdDialogData& data) {
    // An element whose first ID cannot be read adds nothing; on a cancelled walk the IDs read so
    // far stay in data.
    return ForEachObjectElement([&data](const HostElementRecord& element) {
        char id[TextSize];
        if (ReadFirstIronId(element.header.guid, id, sizeof id))
            data.AddId(id);
    });
}

int16_t ObjectIdDialogHandler(int16_t message, int16_t dialId, int16_t item, DGUserData userData) {
    ObjectIdDialogData& data = Data(userData);
    switch (message) {
    case DG_MSG_INIT:
        Initialise(dialId, data);
        return 0;
    case DG_MSG_CHANGE:
        // The layer is kept on each change because ClickOk does not read the control again.
        if (item == LayerControl) {
            int32_t layer = 0;
            if (DGGetItemValLong(dialId, LayerControl, &layer))
                data.layer = static_cast<int16_t>(layer);
            else
                ReportResAlert(130, Msg::kDialogValueUnreadable);
        }
        return 0;
    case DG_MSG_CLICK:
        // Cancel closes without touching IDs or preferences.
        if (item == CancelButton)
            return DG_CANCEL;
        if (item == OkButton)
            return ClickOk(dialId, data);
        return 0;
    default:
        return 0;
    }
}

bool CollectIronIdsForEdit(ObjectIdDialogData& data) {
    return CollectIronIds(data);
}

int16_t ObjectIdDialogHandlerForEdit(int16_t message, int16_t dialId, int16_t item,
                                     DGUserData userData) {
    return ObjectIdDialogHandler(message, dialId, item, userData);
}
