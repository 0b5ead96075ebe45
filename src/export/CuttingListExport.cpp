#include "export/CuttingListExport.h"

#include "RfObjectParameters.h"
#include "cutlist/ParamRecordValues.h"
#include "export/CuttingListTable.h"
#include "host/BestEffort.h"
#include "host/HostCalls.h"
#include "host/HostHandle.h"
#include "host/Layers.h"
#include "host/LibraryParts.h"
#include "host/ResourceStrings.h"

#include "DG/DG.h"
#include "FTM/FileTypeManager.h"
#include "IO/File.h"
#include "RebarionStrings.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

constexpr int32_t MessageList = 130;
constexpr int32_t MissingListPart = Msg::kListObjectMissing;
constexpr int32_t ParamsUnreadable = Msg::kParametersUnreadable;
constexpr int32_t FileNotOpened = Msg::kFileNotOpened;
constexpr int32_t SelectionUnreadable = Msg::kSelectionUnreadable;
constexpr int32_t SelectOneList = Msg::kSelectOneVisibleList;
constexpr int32_t FileNotWritten = Msg::kFileNotWritten;

// Element filter bit: on a visible layer.
constexpr int32_t OnVisibleLayer = 2;

// The library index of rf_list; false when the library lacks it.
bool FindListPart(int32_t* index) {
    HostLibPartRecord part{};
    part.typeID = 4;
    std::snprintf(part.ownUnID, sizeof(part.ownUnID), "%s", LibraryParts::RfList);
    if (HostSearchLibraryPart(&part, false, false) != NoError)
        return false;
    *index = part.index;
    return true;
}

enum class Selected { List, NotAList, Unreadable };

// The one selected rf_list object on a visible layer. Unreadable when the
// host could not tell what is selected.
Selected SelectedList(int32_t listIndex, API_Guid* guid) {
    API_SelectionInfo info{};
    HostHandle neigs;
    const GSErrCode err = HostGetSelection(&info, neigs.Out(), true, true);
    BestEffort(HostDisposeHandle(info.marquee));
    if (err == APIERR_NOSEL)
        return Selected::NotAList;
    if (err != NoError)
        return Selected::Unreadable;
    // Something is selected, so the host's list holds at least one entry.
    const int64_t count = neigs.Count<API_Neig>();
    if (count < 1)
        return Selected::Unreadable;
    if (count != 1)
        return Selected::NotAList;

    HostElementRecord elem{};
    elem.header.guid = neigs.At<API_Neig>(0).guid;
    if (HostGoodies(FourCC("NTOE"), &elem) != NoError)
        return Selected::Unreadable;
    if (elem.header.typeID != API_ObjectID)
        return Selected::NotAList;
    if (HostGetElement(&elem) != NoError)
        return Selected::Unreadable;
    if (elem.object.libInd != listIndex)
        return Selected::NotAList;
    // A filter that refuses an element on a shown layer failed.
    if (!HostElementFilter(&elem.header.guid, OnVisibleLayer))
        return IsLayerShown(elem.header.layer) ? Selected::Unreadable : Selected::NotAList;
    *guid = elem.header.guid;
    return Selected::List;
}

// The file the user names for a text file; false when cancelled.
bool AskForTextFile(IO::Location* location) {
    FTM::FileTypeManager manager("MyManager");
    const FTM::FileType textFile(nullptr, "txt");
    FTM::TypeID type = manager.SearchForType(textFile);
    if (!type.IsValid())
        type = manager.AddType(textFile, FTM::GroupID::Root);

    DG::FileDialog dialog(DG::FileDialog::Save);
    const std::string filter = "*." + manager.GetType(type)->GetExtension();
    dialog.AddFilter(GS::UniString(filter.c_str()), 1);
    if (!dialog.Invoke())
        return false;
    *location = dialog.GetSelectedFile();
    return true;
}

bool HoldsParam(const HostElementMemo& memo, int64_t count, const char* name) {
    for (int64_t i = 0; i < count; ++i)
        if (RfObjectParameters::NameIs(RfObjectParameters::ParamAt(memo, i), name))
            return true;
    return false;
}

// The table the list's own script keeps; empty when the list has none.
// False when the list's parameters cannot be read (or sized).
bool ReadTable(const API_Guid& guid, RfObjectParameters::TextArray* table) {
    constexpr const char* Name = "tableContentTexts";
    HostMemo memo;
    int64_t count = 0;
    if (HostGetElementMemo(&guid, memo.Get(), APIMemoMask_All) != NoError ||
        !Cutlist::ParamRecordCount(*memo, &count))
        return false;
    const GSErrCode err = RfObjectParameters::ReadTextArray(*memo, Name, table);
    return err == NoError ||
           (err == RfObjectParameters::ParamMissing && !HoldsParam(*memo, count, Name));
}

// Writes text as the whole file (an existing one is emptied first); answers
// the message that tells what failed, or 0.
int32_t WriteFile(const IO::Location& location, const std::string& text) {
    IO::File file(location, IO::File::Create);
    if (file.GetStatus() != NoError || file.Open(IO::File::WriteEmptyMode, 2) != NoError)
        return FileNotOpened;
    int32_t failure = 0;
    for (std::size_t done = 0; done < text.size() && failure == 0;) {
        const std::size_t chunk =
            std::min<std::size_t>(text.size() - done, std::numeric_limits<uint32_t>::max());
        if (file.WriteBin(text.data() + done, static_cast<uint32_t>(chunk)) != NoError)
            failure = FileNotWritten;
        done += chunk;
    }
    if (file.Close() != NoError && failure == 0)
        failure = FileNotWritten;
    return failure;
}

} // namespace

void ExportCuttingList() {
    int32_t listIndex = 0;
    if (!FindListPart(&listIndex)) {
        ReportResAlert(MessageList, MissingListPart);
        return;
    }
    API_Guid list{};
    switch (SelectedList(listIndex, &list)) {
    case Selected::Unreadable:
        ReportResAlert(MessageList, SelectionUnreadable);
        return;
    case Selected::NotAList:
        ReportResAlert(MessageList, SelectOneList);
        return;
    case Selected::List:
        break;
    }

    IO::Location location;
    if (!AskForTextFile(&location))
        return;

    RfObjectParameters::TextArray table;
    if (!ReadTable(list, &table)) {
        ReportResAlert(MessageList, ParamsUnreadable);
        return;
    }
    const int32_t failure = WriteFile(location, CuttingListTableText(table));
    if (failure != 0)
        ReportResAlert(MessageList, failure);
}
