/*
 * Rewrites existing complex elements of a kind from the pieces read now. ModifyComplexElement
 * checks, reads, orders and shifts the pieces, then takes one of two paths. When the read finds no
 * element of the kind, the "Edit object" list picks an ID and its elements; otherwise the ID
 * dialog names the ID for the elements found. Either path runs one undoable command whose body,
 * RunRewrite, renumbers the pieces in a nested command, then RewriteElements writes each element,
 * matches the drawing's copies and updates or places the list through UpdateList. Failures are
 * reported where they happen and answered as an error, and RunEditStep reports only when the host
 * did not run the body.
 */
#include "complex/ComplexEditing.h"

#include "RfObjectParameters.h"
#include "complex/ComplexKinds.h"
#include "complex/ComplexObjectWriting.h"
#include "complex/ComplexParameters.h"
#include "complex/ComplexSelectionCheck.h"
#include "complex/DetailDrawing.h"
#include "complex/EditObjectDialog.h"
#include "cutlist/RewriteElements.h"
#include "host/BestEffort.h"
#include "host/ElementInfoText.h"
#include "host/HostCalls.h"
#include "host/HostHandle.h"
#include "host/Layers.h"
#include "host/LibraryParts.h"
#include "host/PlacementFeedbacks.h"
#include "host/ResourceStrings.h"

#include "DG/DG.h"
#include "GS/UniString.h"
#include "RebarionStrings.h"

namespace {

using Cutlist::IronGroups;
namespace P = RfObjectParameters;

constexpr int32_t ModifyFailedText = Msg::kModifyFailed;
constexpr int32_t NotEditableText = Msg::kNotEditable;

// How a rewrite ended: the drawing's copies could not be matched, or
// something else stopped it.
enum class Rewrite { Done, Stopped, DrawingFailed };

// Sums the members of bar groups and of stirrup groups: groups of 3 bars and 2 stirrups give bars
// 3 and stirrups 2, and a group flagged as both counts in both sums.
bool CountReadPieces(int32_t kind, const IronGroups& groups) {
    int32_t bars = 0, stirrups = 0;
    for (const Cutlist::IronArrayByProperty* group : groups) {
        const auto n = static_cast<int32_t>(group->members.GetItemCount());
        bars += group->key.isBar ? n : 0;
        stirrups += group->key.isStirrup ? n : 0;
    }
    return CheckComplexPieceCount(kind, bars, stirrups);
}

int32_t NothingFoundMessage(int32_t kind) {
    // Any kind other than column or crowning gets the beam's message.
    return kind == ComplexKind::Column     ? Msg::kNoVisibleColumn
           : kind == ComplexKind::Crowning ? Msg::kNoVisibleCrowning
                                           : Msg::kNoVisibleBeam;
}

// The selected list, or a new one placed where the user clicks (on layer).
// Answers Done also when the point input was cancelled.
Rewrite UpdateList(const IronGroups& groups, const char* id, int32_t kind, const API_Guid& listGuid,
                   int16_t layer) {
    int32_t libInd = 0;
    if (!Complex::FindPart(LibraryParts::RfList, &libInd)) {
        ReportResAlert(130, Msg::kListObjectMissing);
        return Rewrite::Stopped;
    }
    // A null listGuid means no list was read, so a new list is placed at a clicked point;
    // otherwise the existing list's record and memo are read and changed.
    const bool selected = !(listGuid == APINULLGuid);
    HostElementRecord list{};
    HostMemo memo;
    if (selected) {
        list.header.guid = listGuid;
        if (HostGetElement(&list) != NoError ||
            HostGetElementMemo(&listGuid, memo.Get(), APIMemoMask_All) != NoError) {
            ReportResAlert(130, ModifyFailedText);
            return Rewrite::Stopped;
        }
    } else {
        BestEffort(ACAPI_Automate(FourCC("RBLD"), reinterpret_cast<void*>(1)));
        API_Coord3D point{};
        switch (Complex::AskPoint(Msg::kPlaceListPrompt, ListPlacementFeedback, &point)) {
        case Complex::PointAnswer::Cancelled:
            // A cancelled point answers Done: the rewritten elements and drawing stand without a
            // list.
            return Rewrite::Done;
        case Complex::PointAnswer::Failed:
            return Rewrite::Stopped;
        case Complex::PointAnswer::Clicked:
            break;
        }
        list.header.typeID = API_ObjectID;
        if (HostGetElementDefaults(&list, nullptr) != NoError) {
            ReportResAlert(130, Msg::kDefaultsUnreadable);
            return Rewrite::Stopped;
        }
        list.header.typeID = API_ObjectID;
        list.object.libInd = libInd;
        list.header.layer = layer;
        list.object.angle = 0.0;
        list.object.pos.x = point.x;
        list.object.pos.y = point.y;
        GSHandle params = nullptr;
        if (HostGetLibraryPartParams(libInd, &params) == NoError)
            memo->params = params;
    }
    if (!Complex::WriteListParameters(*memo, groups, id, kind)) {
        ReportResAlert(130, ModifyFailedText);
        return Rewrite::Stopped;
    }
    // The layer is the existing list's own, or the layer passed in for a new one.
    const OpenedLayer opened(list.header.layer);
    if (selected) {
        // A cleared record is passed as the mask, so only the memo's parameters are handed over
        // with the list.
        HostElementRecord noFields{};
        if (HostChangeElements(&listGuid, 1, &list, memo.Get(), &noFields) != NoError) {
            ReportResAlert(130, ModifyFailedText);
            return Rewrite::Stopped;
        }
    } else if (HostCreateElement(&list, memo.Get()) != NoError) {
        ReportResAlert(130, Msg::kCreateFailed); // "Error while creating the object!"
        return Rewrite::Stopped;
    }
    // Runs for a changed list and a new one alike; its failure stops the rewrite.
    if (Complex::FinishListObject(list, *memo))
        return Rewrite::Done;
    ReportResAlert(130, ModifyFailedText);
    return Rewrite::Stopped;
}

Rewrite RewriteElements(const ObjectModifier& modifier, IronGroups& groups,
                        const std::vector<API_Guid>& elements, const char* id,
                        const API_Guid& listGuid, uint8_t withList) {
    const int32_t kind = modifier.Kind();
    const API_Coord corner = Complex::DetailPlanCorner(groups);
    int32_t libInd = 0;
    if (!Complex::FindPart(ComplexKindPartUnID(kind), &libInd)) {
        ReportResAlert(130, Complex::MissingPartMessage(kind));
        return Rewrite::Stopped;
    }
    // The last readable element's layer is used for a new list; it stays 1 when no element could
    // be read.
    int16_t layer = 1;
    bool skipped = false;
    for (const API_Guid& guid : elements) {
        HostElementRecord element;
        HostMemo memo;
        if (ReadElement(guid, &element) != NoError ||
            HostGetElementMemo(&guid, memo.Get(), APIMemoMask_All) != NoError) {
            skipped = true; // never changed from a cleared record
            continue;
        }
        layer = element.header.layer;
        // The first failure stops the loop; elements already changed stay changed unless the
        // enclosing command is taken back.
        if (!SetElementInfoText(*memo, id) ||
            !Complex::WriteComplexParameters(*memo, groups, id, kind)) {
            ReportResAlert(130, ModifyFailedText);
            return Rewrite::Stopped;
        }
        HostElementRecord mask;
        // A full mask hands back every field of the record together with the new memo.
        HOST_ELEMENT_MASK_SETFULL(mask);
        if (HostChangeElements(&guid, 1, &element, memo.Get(), &mask) != NoError) {
            ReportResAlert(130, NotEditableText); // a locked layer, most likely
            return Rewrite::Stopped;
        }
    }
    // Unreadable elements are reported once, after all the others were rewritten.
    if (skipped)
        ReportResAlert(130, ModifyFailedText);
    // No message here: RunRewrite reports DrawingFailed, while RewriteComplexElements only answers
    // false.
    if (!Complex::MatchDetailCopies(id, ComplexKindWord(kind), Complex::DetailPieceGuids(groups),
                                    corner))
        return Rewrite::DrawingFailed;
    // A crowning never has a list updated, and withList 0 ends the rewrite here.
    if (!withList || kind == ComplexKind::Crowning)
        return Rewrite::Done;
    return UpdateList(groups, id, kind, listGuid, layer);
}

GSErrCode RunRewrite(Cutlist::PlacementManager& manager, IronGroups& groups,
                     const ObjectModifier& modifier, const std::vector<API_Guid>& elements,
                     const std::string& id, const API_Guid& listGuid, uint8_t withList) {
    // The rewrite reports what it could not do.
    if (!Cutlist::RunAsUndoableCommand(manager, groups, nullptr, id.c_str()) ||
        manager.skipFinalMessage)
        return APIERR_GENERAL;
    // Only Done answers 0; the other two answer an error so the host takes back the renumbering
    // and every changed element.
    switch (RewriteElements(modifier, groups, elements, id.c_str(), listGuid, withList)) {
    case Rewrite::Done:
        return 0;
    case Rewrite::DrawingFailed:
        ReportResAlert(130, ModifyFailedText);
        return APIERR_GENERAL; // the host takes the whole step back
    case Rewrite::Stopped:
        break; // told where it stopped
    }
    return APIERR_GENERAL;
}

std::vector<API_Guid> Guids(const GS::VAArray<API_Guid>& list) {
    // Copies the GUIDs in their order.
    std::vector<API_Guid> out;
    for (uint32_t i = 0; i < list.GetItemCount(); ++i)
        out.push_back(list[i]);
    return out;
}

} // namespace

bool RewriteComplexElements(const ObjectModifier& modifier, IronGroups& groups,
                            const std::vector<API_Guid>& elements, const char* id,
                            const API_Guid& listGuid, uint8_t withList) {
    // True also when the list's point was cancelled, since UpdateList then answers Done.
    return RewriteElements(modifier, groups, elements, id, listGuid, withList) == Rewrite::Done;
}

GSErrCode RewriteSelectedComplexCommand(void* rewriteSelectedComplexData) {
    auto& d = *static_cast<RewriteSelectedComplexData*>(rewriteSelectedComplexData);
    // Set before any work, so a failing body still counts as run and RunEditStep adds no second
    // message.
    d.ran = true;
    return RunRewrite(d.manager, d.groups, d.modifier, Guids(d.kindGuids), d.id, d.listGuid,
                      d.withList);
}

GSErrCode RewriteChosenComplexCommand(void* rewriteChosenComplexData) {
    auto& d = *static_cast<RewriteChosenComplexData*>(rewriteChosenComplexData);
    d.ran = true;
    std::vector<API_Guid> elements;
    // The dialog leaves the chosen entry first; with no entry the element list stays empty and
    // only the pieces, drawing and list are rewritten.
    if (d.entries.entries.GetItemCount() > 0)
        elements = Guids(d.entries.entries[0]->elements);
    return RunRewrite(d.manager, d.groups, d.modifier, elements, d.id, d.listGuid, d.withList);
}

namespace {

// Runs the edit in one undo step. The command tells its own failures; a step
// the host did not run at all is told here.
void RunEditStep(const GS::UniString& name, UndoableCommandProc proc, void* data, const bool& ran) {
    (void)HostUndoableCommand(name.ToUStr(), proc, data);
    if (!ran)
        ReportResAlert(130, Msg::kModifyFailed);
}

} // namespace

bool ModifyComplexElement(ObjectModifier& modifier) {
    const int32_t kind = modifier.Kind();
    std::vector<API_Guid> checked;
    if (!CheckComplexSelection(kind, true, &checked))
        return false;
    const GS::UniString commandName(GetResString(32501, 1), CC_Default);
    Cutlist::PlacementManager manager(0);
    IronGroups groups(50);
    GS::VAArray<API_Guid> kindGuids(50);
    API_Guid listGuid = APINULLGuid;
    // The read also fills kindGuids and listGuid; the branch below turns on kindGuids, and
    // listGuid goes to the list update.
    if (!manager.ReadElements(groups, nullptr, &kindGuids, &listGuid, 2, kind, true) ||
        !ReadPiecesAreTheChecked(groups, checked))
        return false;
    Complex::OrderPieces(manager, groups);
    // The read pieces must fit the kind's piece count before any dialog is shown.
    if (!CountReadPieces(kind, groups))
        return false;
    Complex::ShiftPiecesToOrigin(groups);
    const bool crowning = kind == ComplexKind::Crowning;

    // No element of the kind was read, so an ID and its elements are picked from the "Edit object"
    // list.
    if (kindGuids.GetItemCount() == 0) {
        EditObjectDialogData dialog;
        dialog.kind = kind;
        if (!CollectComplexElements(kind, dialog.entries))
            return false;
        if (dialog.entries.GetItemCount() == 0) {
            ReportResAlert(130, NothingFoundMessage(kind));
            return false;
        }
        const HostResourceModule* module = OwnResourcesForDialog();
        if (module == nullptr)
            return false;
        if (DGModalDialog(module, EditObjectDialogResId, EditObjectDialogHandler,
                          reinterpret_cast<DGUserData>(&dialog)) != DG_OK ||
            dialog.entries.GetItemCount() == 0)
            return true;
        // Copied, since the entry is owned by the dialog's data and data keeps only a reference to
        // id.
        const std::string id = dialog.entries[0]->ID;
        RewriteChosenComplexData data{manager,
                                      groups,
                                      id,
                                      modifier,
                                      dialog,
                                      listGuid,
                                      static_cast<uint8_t>(crowning ? 0 : dialog.withCuttingList),
                                      false};
        RunEditStep(commandName, RewriteChosenComplexCommand, &data, data.ran);
        return true;
    }

    // Elements of the kind were read, so the ID dialog names the ID they are rewritten under.
    ObjectIdDialogData ids;
    ids.kind = kind;
    // A partial list would let an ID in use through.
    if (!CollectIronIdsForEdit(ids))
        return false;
    const HostResourceModule* module = OwnResourcesForDialog();
    if (module == nullptr)
        return false;
    if (DGModalDialog(module, ObjectIdDialogResId, ObjectIdDialogHandlerForEdit,
                      reinterpret_cast<DGUserData>(&ids)) != DG_OK)
        return true;
    const std::string id = ids.LastId();
    RewriteSelectedComplexData data{
        manager,   groups, id,       modifier,
        kindGuids, ids,    listGuid, static_cast<uint8_t>(crowning ? 0 : ids.withCuttingList),
        false};
    RunEditStep(commandName, RewriteSelectedComplexCommand, &data, data.ran);
    return true;
}
