/*
 * Writes the grouping results back into the placed objects and then fills the list object, all
 * inside one undoable host command. RunAsUndoableCommand hands CommandBody to the host, which runs
 * RewriteElementsCommand. That rewrites every member of each piece group with the group's ID,
 * quality and shape, and every complex member with renumbered row IDs. It then fills or places the
 * list when goOn is set. Each rewrite fetches the element and memo anew, MemoWrites checks the
 * parameter writes, and Store changes the element with its layer opened. Any failure makes the
 * command answer an error, and skipFinalMessage tells the caller whether a closing message is
 * still due.
 */
#include "cutlist/RewriteElements.h"

#include "RfObjectParameters.h"
#include "cutlist/HostStageProgress.h"
#include "cutlist/ListRows.h"
#include "cutlist/ParamRecordValues.h"
#include "cutlist/RewriteTexts.h"
#include "host/ElementInfoText.h"
#include "host/HostCalls.h"
#include "host/HostHandle.h"
#include "host/Layers.h"
#include "host/LibraryParts.h"
#include "host/PlacementFeedbacks.h"
#include "host/ProcessWindow.h"
#include "host/ResourceStrings.h"
#include "host/TextFields.h"

#include "GS/Guid.h"
#include "GS/UniString.h"
#include "RebarionStrings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace Cutlist {

namespace {

// Passed to StartPhase as the result of comparing the group total against it.
constexpr int32_t PercentAbove = 200;
constexpr int32_t ModifyFailedText = Msg::kModifyFailed;

// One element and its memo read together; ok is true only when both reads succeeded.
struct Fetched {
    HostElementRecord element{};
    HostMemo memo;
    bool ok = false;
};

void Fetch(const API_Guid& guid, Fetched& out) {
    // typeID and guid are set before the read because they name the object to the host.
    out.element.header.typeID = API_ObjectID;
    out.element.header.guid = guid;
    const GSErrCode a = HostGetElement(&out.element);
    const GSErrCode b = HostGetElementMemo(&guid, out.memo.Get(), APIMemoMask_All);
    out.ok = a == NoError && b == NoError;
}

// Whether the memo's element ID text now is wide (the writer says nothing
// when the host could not size its handle).
bool HoldsInfoText(const HostElementMemo& memo, const GS::UniString& wide) {
    // units counts the terminator: for a 5-unit ID the handle must hold at least 12 bytes, and the
    // 5 units plus the closing zero must all match.
    const std::size_t units = wide.GetLength() + 1;
    if (memo.elemInfoString == nullptr ||
        HostHandleSize(memo.elemInfoString) < static_cast<int64_t>(units * sizeof(char16_t)))
        return false;
    const auto* held = reinterpret_cast<const char16_t*>(*memo.elemInfoString);
    return std::memcmp(held, wide.ToUStr(), (units - 1) * sizeof(char16_t)) == 0 &&
           held[units - 1] == u'\0';
}

// Checks the writers' answers against the records the memo holds: a name
// the object lacks is skipped, any other failure (a handle the host could
// not size or resize) fails, and the memo must then not go to the host.
class MemoWrites {
  public:
    // A memo whose parameter records cannot be counted starts out failed, so Ok stays false
    // whatever the later checks say.
    explicit MemoWrites(const HostElementMemo& memo) : memo_(memo) {
        ok_ = ParamRecordCount(memo, &count_);
    }
    void Check(GSErrCode err, const char* name) {
        // ParamMissing is excused only when the name really is absent from the memo; if the record
        // exists, that answer counts as a failure.
        if (err == NoError || (err == RfObjectParameters::ParamMissing && !Holds(name)))
            return;
        ok_ = false;
    }
    bool Ok() const { return ok_; }

  private:
    // Scans the count_ records counted at construction for the name.
    bool Holds(const char* name) const {
        for (int64_t i = 0; i < count_; ++i)
            if (RfObjectParameters::NameIs(RfObjectParameters::ParamAt(memo_, i), name))
                return true;
        return false;
    }

    const HostElementMemo& memo_;
    int64_t count_ = 0;
    bool ok_ = false;
};

// Changes the element with every field and memo part, its layer opened
// around the change. False when the host refused.
bool Store(Fetched& f) {
    OpenedLayer open(f.element.header.layer);
    HostElementRecord mask;
    // A full mask makes the change carry every field of the record, not only the ones edited here.
    HOST_ELEMENT_MASK_SETFULL(mask);
    return HostChangeElement(&f.element, &mask, f.memo.Get(), APIMemoMask_All) == NoError;
}

// What every piece of a group takes: the group's ID, quality and shape rows,
// the texts converted once for all its pieces.
struct PieceValues {
    double type[4] = {};
    std::vector<double> data;
    GS::UniString groupId;
    GS::UniString idText;
    GS::UniString quality;
};

PieceValues GroupPieceValues(const IronArrayByProperty& group, const char* prefix) {
    // Only the key's first type row and first data row are used; every member of the group takes
    // the same values.
    const IronProperties& key = group.key;
    PieceValues values;
    if (!key.typeRows.empty())
        for (std::size_t c = 0; c < 4 && c < key.typeRows[0].size(); ++c)
            values.type[c] = key.typeRows[0][c];
    // The number of data cells is the first type row's value at TypeCountIndex, passed through
    // WholeCount with 1 << 16. Say k comes out as 6 and the first data row has 4 cells: the last
    // two stay 0.
    const std::size_t k = WholeCount(values.type[TypeCountIndex], 1 << 16);
    values.data.assign(k, 0.0);
    if (!key.dataRows.empty())
        for (std::size_t c = 0; c < k && c < key.dataRows[0].size(); ++c)
            values.data[c] = key.dataRows[0][c];
    values.groupId = GS::UniString(group.id, CC_Default);
    values.idText = GS::UniString(PieceIdText(prefix, group.id).c_str(), CC_Default);
    values.quality = GS::UniString(key.quality, CC_Default);
    return values;
}

// A piece takes the group's values; one whose rows were reduced for grouping
// keeps its own shape.
bool RewritePiece(const PieceValues& values, const IronProperties& member) {
    Fetched f;
    Fetch(member.guid, f);
    if (!f.ok)
        return false;
    HostElementMemo& memo = *f.memo;
    // The info text is written and then read back; a memo that does not hold it exactly fails the
    // piece before any parameter write.
    SetElementInfoText(memo, values.groupId);
    if (!HoldsInfoText(memo, values.groupId))
        return false;
    MemoWrites writes(memo);
    // Members flagged ownDataRows keep their own shape rows; only their ID text and quality are
    // written.
    if (!member.ownDataRows) {
        writes.Check(RfObjectParameters::WriteNumberArray(memo, "ironType", 1, 4, values.type),
                     "ironType");
        writes.Check(RfObjectParameters::WriteNumberArray(memo, "ironData", 1,
                                                          static_cast<int32_t>(values.data.size()),
                                                          values.data.data()),
                     "ironData");
    }
    writes.Check(RfObjectParameters::WriteText(memo, "strIronID", values.idText), "strIronID");
    writes.Check(RfObjectParameters::WriteText(memo, "strIronQuality", values.quality),
                 "strIronQuality");
    // Store runs only when every write passed, so a partly written memo never reaches the host.
    return writes.Ok() && Store(f);
}

// position is the group's 1-based place among the complex groups, and RenumberRowIds uses it with
// the group ID to build each row's ID.
bool RewriteComplex(const ComplexIronArrayByProperty& group, int32_t position,
                    ComplexIronProperties& member) {
    Fetched f;
    Fetch(member.guid, f);
    if (!f.ok)
        return false;
    HostElementMemo& memo = *f.memo;
    const GS::UniString groupId(group.id, CC_Default);
    SetElementInfoText(memo, groupId);
    if (!HoldsInfoText(memo, groupId))
        return false;
    MemoWrites writes(memo);
    writes.Check(RfObjectParameters::WriteText(memo, "strIronID", group.id), "strIronID");
    const std::vector<std::string> ids = RenumberRowIds(member, group.id, position);
    writes.Check(RfObjectParameters::WriteTextArray(memo, "ironID",
                                                    static_cast<int32_t>(ids.size()), 1, ids),
                 "ironID");
    return writes.Ok() && Store(f);
}

// Fills the list: the selected one, or a new one placed where the user
// clicks. Sets skipFinalMessage as the run's closing message requires.
bool FillList(PlacementManager& manager, IronGroups& groups, ComplexIronGroups* complexGroups) {
    HostLibPartRecord part{};
    // typeID 4 with the list's unique ID searches the library for the list part. Without that part
    // no list is made, which is reported, but the rewrite still counts as succeeded.
    part.typeID = 4;
    std::snprintf(part.ownUnID, sizeof part.ownUnID, "%s", LibraryParts::RfList);
    if (HostSearchLibraryPart(&part, false, false) != NoError) {
        ReportResAlert(130, Msg::kListObjectMissing);
        manager.skipFinalMessage = 1;
        return true;
    }

    // A list met while reading is refilled; otherwise a new one is built from the part's defaults.
    const bool selected = !(manager.listGuid == APINULLGuid);
    Fetched list;
    if (selected) {
        Fetch(manager.listGuid, list);
        if (!list.ok)
            return false;
    } else {
        list.element.header.typeID = API_ObjectID;
        GSHandle params = nullptr;
        if (HostGetElementDefaults(&list.element, nullptr) != NoError ||
            HostGetLibraryPartParams(part.index, &params) != NoError) {
            ReportResAlert(130, Msg::kDefaultsUnreadable);
            manager.skipFinalMessage = 1;
            return true;
        }
        // The part's default parameters become the new list's memo, and the writes below fill that
        // memo.
        list.memo->params = params;
        list.element.header.typeID = API_ObjectID;
        list.element.object.libInd = part.index;
        // A new list goes on layerIndex, the layer of the first grouped object, at angle 0.
        list.element.header.layer = manager.layerIndex;
        list.element.object.angle = 0.0;
    }

    const ListTable table = BuildListRows(groups, complexGroups);
    if (table.rows.empty()) {
        ReportResAlert(130, Msg::kNothingListable);
        manager.skipFinalMessage = 1;
        return true;
    }
    if (table.dataColumns == 0) {
        ReportResAlert(130, Msg::kInvalidRebarData);
        manager.skipFinalMessage = 1; // the list was not made: no closing message
        return true;
    }
    HostElementMemo& memo = *list.memo;
    const int32_t rows = static_cast<int32_t>(table.rows.size());
    // Five arrays with one row per list row: 2 text cells, 4 type cells, dataColumns data cells,
    // 10 extra cells and 5 listing cells.
    MemoWrites writes(memo);
    writes.Check(
        RfObjectParameters::WriteTextArray(memo, "ironStringData", rows, 2, table.StringCells()),
        "ironStringData");
    writes.Check(
        RfObjectParameters::WriteNumberArray(memo, "ironType", rows, 4, table.TypeCells().data()),
        "ironType");
    writes.Check(RfObjectParameters::WriteNumberArray(memo, "ironData", rows,
                                                      static_cast<int32_t>(table.dataColumns),
                                                      table.DataCells().data()),
                 "ironData");
    writes.Check(RfObjectParameters::WriteNumberArray(memo, "ironExtraData", rows, 10,
                                                      table.ExtraCells().data()),
                 "ironExtraData");
    writes.Check(RfObjectParameters::WriteNumberArray(memo, "ironListingData", rows, 5,
                                                      table.ListingCells().data()),
                 "ironListingData");
    // A list the host could not take whole is not placed or changed.
    if (!writes.Ok())
        return false;

    // The run layer stays open for the placement and the changes below; a second layer is opened
    // only for a selected list lying elsewhere, and -1 is passed otherwise.
    OpenedLayer runLayer(manager.layerIndex);
    // A selected list may lie on a locked layer of its own.
    OpenedLayer listLayer(selected && list.element.header.layer != manager.layerIndex
                              ? list.element.header.layer
                              : int16_t{-1});
    if (!selected) {
        API_GetPointType point{};
        CopyToField(GS::UniString(GetResString(130, Msg::kPlaceListPrompt), CC_Default),
                    point.prompt);
        point.feedback = ListPlacementFeedback;
        // The user clicks the list's position. Cancelling keeps the rewritten pieces, and the run
        // ends without a closing message.
        const GSErrCode picked = HostInterface(FourCC("IPOI"), &point);
        if (picked == APIERR_CANCEL) {
            manager.skipFinalMessage = 1;
            return true;
        }
        if (picked != NoError)
            return false;
        list.element.object.pos.x = point.pos.x;
        list.element.object.pos.y = point.pos.y;
        // From here on no closing message follows for a new list, whether or not creation
        // succeeds.
        manager.skipFinalMessage = 1;
        if (HostCreateElement(&list.element, list.memo.Get()) != NoError)
            return false;
    } else if (RfObjectParameters::ChangeObject(list.element, memo) != NoError) {
        return false;
    }

    // The list's parameter script is run by its GUID, and the written memo is then stored again
    // over the script's result.
    HostElementRecord run{};
    run.header.guid = list.element.header.guid;
    if (RfObjectParameters::RunParameterScript(&run) != NoError)
        return false;
    if (RfObjectParameters::ChangeObject(list.element, memo) != NoError)
        return false;
    // A fresh memo is read so that bDataInput is set on what the host now holds; that value is
    // stored last.
    HostMemo again;
    if (HostGetElementMemo(&list.element.header.guid, again.Get(), APIMemoMask_All) != NoError)
        return false;
    MemoWrites input(*again);
    input.Check(RfObjectParameters::WriteNumber(*again, "bDataInput", 1.0), "bDataInput");
    return input.Ok() && RfObjectParameters::ChangeObject(list.element, *again) == NoError;
}

// Carries the command's arguments through the host's void* callback; ran records that the host
// actually invoked the body.
struct CommandData {
    PlacementManager* manager;
    IronGroups* groups;
    ComplexIronGroups* complexGroups;
    const char* prefix;
    bool ran = false;
};

GSErrCode CommandBody(void* userData) {
    auto* data = static_cast<CommandData*>(userData);
    data->ran = true;
    return RewriteElementsCommand(*data->manager, *data->groups, data->complexGroups, data->prefix);
}

} // namespace

int RewriteElementsCommand(PlacementManager& manager, IronGroups& groups,
                           ComplexIronGroups* complexGroups, const char* prefix) {
    const bool silent = manager.silent != 0;
    HostStageProgress progress;
    const int32_t total = static_cast<int32_t>(
        groups.GetItemCount() + (complexGroups != nullptr ? complexGroups->GetItemCount() : 0));
    if (!silent)
        progress.StartPhase(Ui::kRewritingData, total, total > PercentAbove);

    int32_t step = 0;
    bool failed = false;
    // The first piece that could not be rewritten, named in the message.
    API_Guid failedPiece = APINULLGuid;
    // note keeps only the first failing GUID but lets the loop go on, so every piece is still
    // tried after a failure.
    const auto note = [&](bool rewritten, const API_Guid& guid) {
        if (!rewritten && !failed)
            failedPiece = guid;
        failed |= !rewritten;
    };
    // Progress steps once per group, not once per member.
    for (const IronArrayByProperty* group : groups) {
        if (!silent)
            progress.Show(step++);
        const PieceValues values = GroupPieceValues(*group, prefix);
        for (const IronProperties* member : group->members)
            note(RewritePiece(values, *member), member->guid);
    }
    if (complexGroups != nullptr) {
        int32_t position = 0;
        for (ComplexIronArrayByProperty* group : *complexGroups) {
            // Incremented before use, so the first complex group is position 1.
            ++position;
            if (!silent)
                progress.Show(step++);
            for (ComplexIronProperties* member : group->members)
                note(RewriteComplex(*group, position, *member), member->guid);
        }
    }
    if (!silent)
        ProcessWindow::CloseOpen();

    // With goOn 0, as in the complex commands or after a second list was met, the list is left
    // alone.
    if (manager.goOn)
        failed |= !FillList(manager, groups, complexGroups);
    if (failed) {
        // An error answer makes the host take the whole undo step back.
        if (failedPiece == APINULLGuid)
            ReportResAlert(130, ModifyFailedText);
        else
            ReportAlert((std::string(GetResString(130, ModifyFailedText)) + " " +
                         GS::Guid(failedPiece).ToString())
                            .c_str());
        // The alert has already been shown, so no closing message follows.
        manager.skipFinalMessage = 1;
        return APIERR_GENERAL;
    }
    return 0;
}

bool RunAsUndoableCommand(PlacementManager& manager, IronGroups& groups,
                          ComplexIronGroups* complexGroups, const char* prefix) {
    CommandData data{&manager, &groups, complexGroups, prefix};
    const GS::UniString name(GetResString(32501, 1), CC_Default);
    const GSErrCode answer = HostUndoableCommand(name.ToUStr(), CommandBody, &data);
    // Success needs both a NoError answer and the body to have run. Otherwise the modify-failed
    // alert shows, unless a message was already given.
    if (answer == NoError && data.ran)
        return true;
    if (!manager.skipFinalMessage)
        ReportResAlert(130, ModifyFailedText);
    // Set in every failing case, so the caller shows no closing message after this.
    manager.skipFinalMessage = 1;
    return false;
}

} // namespace Cutlist
