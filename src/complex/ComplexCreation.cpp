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
#include "host/ElementInfoText.h"
#include "host/HostHandle.h"
#include "host/HostServices.h"
#include "host/Layers.h"
#include "host/PlacementFeedbacks.h"
#include "host/ResourceStrings.h"
#include "vasalas/LibraryParts.h"

#include "DG/DG.h"
#include "GS/UniString.h"

#include <cstdio>

namespace {

using Cutlist::IronGroups;
namespace P = RfObjectParameters;

// A host refusal, as its decimal code.
void ReportCode(GSErrCode code) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(code));
    HostWriteReport(GS::UniString(text, CC_Default), true);
}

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
    element->header.typeID = API_ObjectID;
    if (HostGetElementDefaults(element, nullptr) != NoError)
        return false;
    element->header.typeID = API_ObjectID;
    element->object.libInd = libInd;
    GSHandle params = nullptr;
    if (HostGetLibraryPartParams(libInd, &params) != NoError)
        return false;
    memo->params = params;
    return true;
}

void PlaceList(const IronGroups& groups, const ComplexPlacementRequest& request,
               const std::string& commandName) {
    const int32_t kind = request.creator->Kind();
    ACAPI_Automate(FourCC("RBLD"), reinterpret_cast<void*>(1));
    API_Coord3D point{};
    if (!Complex::AskPoint(29, ListPlacementFeedback, &point))
        return;
    int32_t libInd = 0;
    if (!Complex::FindPart(LibraryParts::RfList, &libInd)) {
        ReportResAlert(130, 4);
        return;
    }
    HostElementRecord list{};
    HostMemo memo;
    list.header.typeID = API_ObjectID;
    if (HostGetElementDefaults(&list, nullptr) != NoError) {
        ReportResAlert(130, 7);
        return;
    }
    list.header.typeID = API_ObjectID;
    list.object.libInd = libInd;
    list.header.layer = request.layer;
    list.object.angle = 0.0;
    list.object.pos.x = point.x;
    list.object.pos.y = point.y;
    GSHandle params = nullptr;
    if (HostGetLibraryPartParams(libInd, &params) == NoError)
        memo->params = params;
    Complex::WriteListParameters(*memo, groups, request.id.c_str(), kind);
    OpenedLayer opened(request.layer);
    GSErrCode error = NoError;
    CreateListObjectData data{error, list, *memo, opened.WasLocked()};
    const GS::UniString name(commandName.c_str(), CC_Default);
    // The command locks the layer again when it runs; otherwise opened does.
    if (HostUndoableCommand(name.ToUStr(), CreateListObjectCommand, &data) == NoError)
        opened.Release();
}

} // namespace

GSErrCode CreateElementCommand(void* createElementData) {
    auto& data = *static_cast<CreateElementData*>(createElementData);
    data.error = HostCreateElement(&data.element, &data.memo);
    if (data.error != NoError)
        ReportCode(data.error);
    return 0;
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
    Complex::FinishListObject(data.element, data.memo);
    return 0;
}

bool PlaceComplexElement(const ComplexPlacementRequest& request) {
    const int32_t kind = request.creator->Kind();
    const char* id = request.id.c_str();
    Cutlist::PlacementManager manager(0);
    IronGroups groups(50);
    if (!manager.ReadElements(groups, nullptr, nullptr, nullptr, 2, kind, true))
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
        ReportResAlert(130, 7);
        return false;
    }

    if (!Cutlist::RunAsUndoableCommand(manager, groups, nullptr, id))
        return false;
    const std::vector<API_Guid> pieces = Complex::DetailPieceGuids(groups);
    const API_Coord corner = Complex::DetailPlanCorner(groups);
    Complex::ShiftPiecesToOrigin(groups);

    element.header.layer = request.layer;
    element.object.angle = 0.0;
    element.object.pos.x = request.point.x;
    element.object.pos.y = request.point.y;
    SetElementInfoText(*memo, id);
    Complex::WriteComplexParameters(*memo, groups, id, kind);

    const std::string commandName = Complex::KindCommandName(kind);
    GSErrCode error = NoError;
    CreateElementData data{error, element, *memo};
    const GS::UniString name(commandName.c_str(), CC_Default);
    const GSErrCode answer = HostUndoableCommand(name.ToUStr(), CreateElementCommand, &data);
    if (error == NoError && answer != NoError) {
        error = answer;
        ReportCode(answer);
    }
    // A refused object gets neither a drawing nor a list.
    if (error != NoError)
        return true;
    Complex::CreateDetailDrawing(id, ComplexKindWord(kind), pieces, corner, commandName.c_str());
    if (request.withList && kind != ComplexKind::Crowning)
        PlaceList(groups, request, commandName);
    return true;
}

bool CreateComplexElement(ObjectCreator& creator) {
    const int32_t kind = creator.Kind();
    if (!CheckComplexSelection(kind, false))
        return false;
    ObjectIdDialogData dialog;
    dialog.kind = kind;
    if (!CollectIronIds(dialog))
        return false;
    if (DGModalDialog(HostOwnResourceModule(), ObjectIdDialogResId, ObjectIdDialogHandler,
                      reinterpret_cast<DGUserData>(&dialog)) != DG_OK)
        return true;
    ComplexPlacementRequest request;
    request.creator = &creator;
    request.id = dialog.LastId();
    request.layer = dialog.layer;
    request.withList = kind == ComplexKind::Crowning ? 0 : dialog.withCuttingList;
    if (!Complex::AskPoint(11, FeedbackOf(kind), &request.point))
        return true;
    PlaceComplexElement(request);
    return true;
}
