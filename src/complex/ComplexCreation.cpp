/*
 * Creates a complex element from the checked pieces. CreateComplexElement checks the selection,
 * runs the ID dialog and asks for a point. PlaceComplexElement then reads and orders the pieces
 * and fills the object's record and memo before any undoable step. It hands everything to one
 * undoable command, CreationCommand, which renumbers the pieces, creates the object through
 * CreateElementCommand, draws the detail and, for beams and columns on request, places the list
 * through PlaceList and CreateListObjectCommand. Each step reports its own failure and answers an
 * error so the host takes the whole step back, and CreationData::ran tells the caller whether the
 * host ran the body at all.
 */
#include "complex/ComplexCreation.h"

#include "RfObjectParameters.h"
#include "complex/ComplexKinds.h"
#include "complex/ComplexObjectWriting.h"
#include "complex/ComplexParameters.h"
#include "complex/ComplexSelectionCheck.h"
#include "complex/DetailDrawing.h"
#include "complex/ObjectIdDialog.h"
#include "cutlist/PlacementManager.h"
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

#include <string>
#include <vector>

namespace {

using Cutlist::IronGroups;
namespace P = RfObjectParameters;

// STRS 130
constexpr int32_t DefaultsMissingText = Msg::kDefaultsUnreadable;
constexpr int32_t CreateFailedText = Msg::kCreateFailed;
constexpr int32_t ModifyFailedText = Msg::kModifyFailed;
constexpr int32_t DialogNotShownText = Msg::kAlertFailed;

// Any kind other than beam or column, the crowning included, gets the crowning's rubber-line
// feedback.
RubberLineFeedbackProc FeedbackOf(int32_t kind) {
    if (kind == ComplexKind::Beam)
        return BeamPlacementFeedback;
    if (kind == ComplexKind::Column)
        return ColumnPlacementFeedback;
    return CrowningPlacementFeedback;
}

// The object tool's default record for the part and the part's default
// parameters in memo.
bool DefaultObject(int32_t libInd, HostElementRecord* element, HostMemo& memo) {
    // The type is set so the host answers the object tool's defaults, and set again afterwards so
    // the record stays an object whatever the defaults call wrote into it.
    element->header.typeID = API_ObjectID;
    if (HostGetElementDefaults(element, nullptr) != NoError)
        return false;
    element->header.typeID = API_ObjectID;
    element->object.libInd = libInd;
    GSHandle params = nullptr;
    // Only a successful call puts the part's parameter handle into memo; on failure memo is left
    // as it was and false answers.
    if (HostGetLibraryPartParams(libInd, &params) != NoError)
        return false;
    memo->params = params;
    return true;
}

// How placing the list ended: a cancelled point keeps the rest.
enum class ListStep { Placed, Cancelled, Failed };

// Asks for the list's place and creates it, inside the creation's command.
// Every failure is reported.
ListStep PlaceList(const IronGroups& groups, const ComplexPlacementRequest& request,
                   const std::string& commandName) {
    const int32_t kind = request.creator->Kind();
    BestEffort(ACAPI_Automate(FourCC("RBLD"), reinterpret_cast<void*>(1)));
    API_Coord3D point{};
    // A cancelled point answers Cancelled, which CreationCommand does not count as a failure, so
    // the object and its drawing stay; Failed takes the whole step back.
    switch (Complex::AskPoint(Msg::kPlaceListPrompt, ListPlacementFeedback, &point)) {
    case Complex::PointAnswer::Cancelled:
        return ListStep::Cancelled;
    case Complex::PointAnswer::Failed:
        return ListStep::Failed;
    case Complex::PointAnswer::Clicked:
        break;
    }
    int32_t libInd = 0;
    // The part and its defaults are looked up only after the click, so a missing list part is
    // reported once the user has already chosen a place.
    if (!Complex::FindPart(LibraryParts::RfList, &libInd)) {
        ReportResAlert(130, Msg::kListObjectMissing);
        return ListStep::Failed;
    }
    HostElementRecord list{};
    HostMemo memo;
    if (!DefaultObject(libInd, &list, memo)) {
        ReportResAlert(130, DefaultsMissingText);
        return ListStep::Failed;
    }
    // The list goes on the request's layer, unrotated, at the clicked x and y; the point's z is
    // not used.
    list.header.layer = request.layer;
    list.object.angle = 0.0;
    list.object.pos.x = point.x;
    list.object.pos.y = point.y;
    if (!Complex::WriteListParameters(*memo, groups, request.id.c_str(), kind)) {
        ReportResAlert(130, CreateFailedText);
        return ListStep::Failed;
    }
    OpenedLayer opened(request.layer);
    GSErrCode error = NoError;
    CreateListObjectData data{error, list, *memo, opened.WasLocked()};
    const GS::UniString name(commandName.c_str(), CC_Default);
    // The command locks the layer again when it runs; otherwise opened does.
    const GSErrCode answer = HostUndoableCommand(name.ToUStr(), CreateListObjectCommand, &data);
    // The body has run when the command answered NoError or the body set error, so its Relock has
    // already locked the layer again and opened is released; when the host refused before running
    // the body, error is still NoError and opened keeps the relocking.
    if (answer == NoError || error != NoError)
        opened.Release();
    if (answer == NoError)
        return ListStep::Placed;
    // Only a failure the body did not report itself is told here, so each failure gives one
    // message.
    if (error == NoError)
        ReportResAlert(130, CreateFailedText);
    return ListStep::Failed;
}

// Everything the creation's one undoable command does.
struct CreationData {
    // Every reference points to a local of PlaceComplexElement, which outlives the one
    // HostUndoableCommand call that uses them.
    Cutlist::PlacementManager& manager;
    IronGroups& groups;
    const ComplexPlacementRequest& request;
    HostElementRecord& element;
    HostElementMemo& memo;
    const std::vector<API_Guid>& pieces;
    API_Coord corner;
    const std::string& commandName;
    const std::string& kindWord;
    bool ran = false;
};

// The pieces renumbered, the object, its drawing and, on request, its list;
// any failure is reported where it happens and answers an error, so the host
// takes the whole step back.
GSErrCode CreationCommand(void* creationData) {
    auto& d = *static_cast<CreationData*>(creationData);
    // Set before any work, so a body that fails still counts as run and PlaceComplexElement does
    // not add a second message.
    d.ran = true;
    const char* id = d.request.id.c_str();
    const int32_t kind = d.request.creator->Kind();
    // The rewrite reports what it could not do.
    if (!Cutlist::RunAsUndoableCommand(d.manager, d.groups, nullptr, id) ||
        d.manager.skipFinalMessage)
        return APIERR_GENERAL;
    GSErrCode error = NoError;
    CreateElementData object{error, d.element, d.memo};
    const GS::UniString name(d.commandName.c_str(), CC_Default);
    const GSErrCode answer = HostUndoableCommand(name.ToUStr(), CreateElementCommand, &object);
    // A set error means CreateElementCommand already reported its failure; a failing answer with
    // error still NoError means the host did not run the body, so it is reported here.
    if (error != NoError)
        return error;
    if (answer != NoError) {
        ReportResAlert(130, CreateFailedText);
        return answer;
    }
    // A failed drawing answers an error with no message of its own here, taking back the
    // renumbering and the object.
    if (!Complex::CreateDetailDrawing(id, d.kindWord.c_str(), d.pieces, d.corner,
                                      d.commandName.c_str()))
        return APIERR_GENERAL;
    // A crowning never gets a list, and only a Failed list step counts: Placed and Cancelled both
    // answer NoError.
    if (d.request.withList && kind != ComplexKind::Crowning &&
        PlaceList(d.groups, d.request, d.commandName) == ListStep::Failed)
        return APIERR_GENERAL;
    return NoError;
}

} // namespace

GSErrCode CreateElementCommand(void* createElementData) {
    auto& data = *static_cast<CreateElementData*>(createElementData);
    // The host's code goes into data.error as well as being answered, so the caller can tell the
    // body's own failure, already reported, from a host refusal.
    data.error = HostCreateElement(&data.element, &data.memo);
    if (data.error != NoError)
        ReportResAlert(130, CreateFailedText);
    return data.error;
}

GSErrCode CreateListObjectCommand(void* createListObjectData) {
    auto& data = *static_cast<CreateListObjectData*>(createListObjectData);
    // The layer opened for the command is locked again on every way out.
    struct Relock {
        int16_t layer;
        bool locked;
        ~Relock() {
            if (locked)
                LockLayer(layer);
        }
    } relock{data.element.header.layer, data.layerWasLocked};
    data.error = HostCreateElement(&data.element, &data.memo);
    if (data.error != NoError) {
        ReportResAlert(130, CreateFailedText);
        return data.error;
    }
    // The list already exists here; answering an error makes the host take its creation back with
    // the rest of the step.
    if (!Complex::FinishListObject(data.element, data.memo)) {
        ReportResAlert(130, ModifyFailedText);
        data.error = APIERR_GENERAL;
    }
    return data.error;
}

bool PlaceComplexElement(const ComplexPlacementRequest& request) {
    const int32_t kind = request.creator->Kind();
    const char* id = request.id.c_str();
    Cutlist::PlacementManager manager(0);
    IronGroups groups(50);
    if (!manager.ReadElements(groups, nullptr, nullptr, nullptr, 2, kind, true))
        return false;
    // The pieces read must be exactly the checked ones; otherwise nothing is created.
    if (!ReadPiecesAreTheChecked(groups, request.pieces))
        return false;
    Complex::OrderPieces(manager, groups);

    // The object's part and defaults come first: a refusal changes nothing.
    int32_t libInd = 0;
    if (!Complex::FindPart(ComplexKindPartUnID(kind), &libInd)) {
        ReportResAlert(130, Complex::MissingPartMessage(kind));
        return false;
    }
    HostElementRecord element{};
    HostMemo memo;
    if (!DefaultObject(libInd, &element, memo)) {
        ReportResAlert(130, DefaultsMissingText);
        return false;
    }

    // The drawing's piece GUIDs and corner are taken before ShiftPiecesToOrigin, from the groups
    // as they were read.
    const std::vector<API_Guid> pieces = Complex::DetailPieceGuids(groups);
    const API_Coord corner = Complex::DetailPlanCorner(groups);
    Complex::ShiftPiecesToOrigin(groups);
    element.header.layer = request.layer;
    element.object.angle = 0.0;
    element.object.pos.x = request.point.x;
    element.object.pos.y = request.point.y;
    // The memo is filled before the command, so a failure here returns before any undoable step is
    // started.
    if (!SetElementInfoText(*memo, id) ||
        !Complex::WriteComplexParameters(*memo, groups, id, kind)) {
        ReportResAlert(130, CreateFailedText);
        return false;
    }

    // The drawing's name needs the kind's word: without it nothing is placed.
    std::string kindWord;
    if (!ReadComplexKindWord(kind, &kindWord)) {
        ReportResAlert(130, CreateFailedText);
        return false;
    }
    const std::string commandName = Complex::KindCommandName(kind);
    CreationData data{manager, groups, request,     element, *memo,
                      pieces,  corner, commandName, kindWord};
    const GS::UniString name(commandName.c_str(), CC_Default);
    // The answer that counts is data.ran: a step the host did not run is told
    // here, one that ran told its own failures.
    (void)HostUndoableCommand(name.ToUStr(), CreationCommand, &data);
    if (!data.ran)
        ReportResAlert(130, CreateFailedText);
    return data.ran;
}

bool CreateComplexElement(ObjectCreator& creator) {
    const int32_t kind = creator.Kind();
    ComplexPlacementRequest request;
    if (!CheckComplexSelection(kind, false, &request.pieces))
        return false;
    ObjectIdDialogData dialog;
    dialog.kind = kind;
    if (!CollectIronIds(dialog))
        return false;
    const HostResourceModule* module = OwnResourcesForDialog();
    if (module == nullptr)
        return false;
    const int16_t answer = DGModalDialog(module, ObjectIdDialogResId, ObjectIdDialogHandler,
                                         reinterpret_cast<DGUserData>(&dialog));
    // A cancelled dialog and a cancelled or failed point both answer true with nothing made, since
    // the dialog was shown.
    if (answer == 0) { // the host could not run the dialog
        ReportResAlert(130, DialogNotShownText);
        return false;
    }
    if (answer != DG_OK)
        return true;
    request.creator = &creator;
    request.id = dialog.LastId();
    request.layer = dialog.layer;
    // A crowning never asks for a list, whatever the dialog's check box holds.
    request.withList = kind == ComplexKind::Crowning ? 0 : dialog.withCuttingList;
    if (Complex::AskPoint(Msg::kPlaceObjectPrompt, FeedbackOf(kind), &request.point) !=
        Complex::PointAnswer::Clicked)
        return true;
    // The result is not used: once the dialog has been shown the answer is true, and placement
    // failures have been reported by PlaceComplexElement.
    PlaceComplexElement(request);
    return true;
}
