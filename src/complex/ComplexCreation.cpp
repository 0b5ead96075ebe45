#include "complex/ComplexCreation.h"

#include "RfObjectParameters.h"
#include "complex/ComplexKinds.h"
#include "complex/ComplexParameters.h"
#include "complex/DetailDrawing.h"
#include "complex/ObjectIdDialog.h"
#include "cutlist/PlacementManager.h"
#include "cutlist/RewriteElements.h"
#include "host/HostHandle.h"
#include "host/HostServices.h"
#include "host/Layers.h"
#include "host/PlacementFeedbacks.h"
#include "host/ResourceStrings.h"
#include "host/TextFields.h"
#include "vasalas/LibraryParts.h"

#include "DG/DG.h"
#include "GS/UniString.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using Cutlist::IronGroups;
namespace P = RfObjectParameters;

constexpr GSErrCode NoSelection = static_cast<GSErrCode>(0x810600ce);
constexpr double OrientationTolerance = 0.1;

enum PieceKind { Rebar, Stirrup, Concrete, PieceKinds };

struct PieceParts {
    int32_t index[PieceKinds] = {};
};

// The three piece parts by unique ID; reports the first one missing.
bool FindPieceParts(PieceParts* parts) {
    const char* ids[PieceKinds] = {LibraryParts::RfRebar, LibraryParts::RfStirrup,
                                   LibraryParts::RfConcrete};
    const int32_t missing[PieceKinds] = {34, 35, 50};
    for (int k = 0; k < PieceKinds; ++k) {
        HostLibPartRecord part{};
        part.typeID = 4;
        std::snprintf(part.ownUnID, sizeof part.ownUnID, "%s", ids[k]);
        if (HostSearchLibraryPart(&part, false, false) != NoError) {
            ReportResAlert(130, missing[k]);
            return false;
        }
        parts->index[k] = part.index;
    }
    return true;
}

bool FindPart(const char* unId, int32_t* index) {
    HostLibPartRecord part{};
    part.typeID = 4;
    std::snprintf(part.ownUnID, sizeof part.ownUnID, "%s", unId);
    if (HostSearchLibraryPart(&part, false, false) != NoError)
        return false;
    *index = part.index;
    return true;
}

// The required iPosition of a piece kind, and the message when it is not
// met; 0 when any will do.
struct Orientation {
    double value;
    int32_t message;
};
Orientation Required(int32_t kind, PieceKind piece) {
    if (kind == ComplexKind::Beam)
        return piece == Rebar ? Orientation{1, 12} : piece == Stirrup ? Orientation{2, 13}
                                                                      : Orientation{0, 0};
    if (piece == Rebar)
        return {2, 9};
    if (piece == Stirrup)
        return {1, 10};
    return kind == ComplexKind::Crowning ? Orientation{2, 41} : Orientation{0, 0};
}

struct SelectionCount {
    int32_t bars = 0;
    int32_t stirrups = 0;
    int32_t singleBars = 0;
    bool polygonal = false;
};

// Checks one selected object; false after reporting why it cannot be used.
bool CheckPiece(int32_t kind, const PieceParts& parts, const API_Guid& guid,
                SelectionCount* count) {
    HostElementRecord elem{};
    elem.header.guid = guid;
    if (HostGetElement(&elem) != NoError)
        return true; // unreadable entries are left out
    int piece = PieceKinds;
    for (int k = 0; k < PieceKinds; ++k)
        if (elem.object.libInd == parts.index[k])
            piece = k;
    if (piece == PieceKinds) {
        ReportResAlert(130, 56);
        return false;
    }
    count->bars += piece == Rebar;
    count->stirrups += piece == Stirrup;
    HostMemo memo;
    if (HostGetElementMemo(&guid, memo.Get(), APIMemoMask_AddPars) != NoError)
        return true;
    double value = 0;
    if (P::ReadNumber(*memo, "bOnlyOneBar", &value) == NoError && value > P::FlagThreshold)
        ++count->singleBars;
    if (kind == ComplexKind::Crowning && piece == Rebar) {
        P::NumberArray type;
        if (P::ReadNumberArray(*memo, "ironType", &type) == NoError && type.values.size() > 1 &&
            std::fabs(type.values[1] - 1.0) > P::FlagThreshold)
            count->polygonal = true;
    }
    const Orientation need = Required(kind, static_cast<PieceKind>(piece));
    if (need.message != 0 && P::ReadNumber(*memo, "iPosition", &value) == NoError &&
        std::fabs(value - need.value) > OrientationTolerance) {
        ReportResAlert(130, need.message);
        return false;
    }
    return true;
}

// Steps through the selection's objects on shown layers; false after a
// message, or when the selection could not be read (no message).
bool CheckSelection(int32_t kind, const PieceParts& parts) {
    API_SelectionInfo info{};
    HostHandle neigs;
    const GSErrCode err = HostGetSelection(&info, neigs.Out(), true, true);
    HostDisposeHandle(info.marquee);
    if (err != NoError && err != NoSelection)
        return false;
    SelectionCount count;
    const int64_t n = err == NoError ? neigs.Count<API_Neig>() : 0;
    for (int64_t i = 0; i < n; ++i) {
        const API_Guid guid = neigs.At<API_Neig>(i).guid;
        HostElementRecord elem{};
        elem.header.guid = guid;
        if (HostGoodies(FourCC("NTOE"), &elem) != NoError || elem.header.typeID != API_ObjectID)
            continue;
        if (!HostElementFilter(&guid, 2))
            continue;
        if (!CheckPiece(kind, parts, guid, &count))
            return false;
    }
    if (count.polygonal) {
        ReportResAlert(130, 37);
        return false;
    }
    if (count.singleBars != count.bars) {
        ReportResAlert(130, 36);
        return false;
    }
    if (kind == ComplexKind::Crowning ? count.bars + count.stirrups < 1
                                      : count.bars < 4 || count.stirrups < 1) {
        ReportResAlert(130, kind == ComplexKind::Crowning ? 28 : 21);
        return false;
    }
    return true;
}

RubberLineFeedbackProc FeedbackOf(int32_t kind) {
    if (kind == ComplexKind::Beam)
        return BeamPlacementFeedback;
    if (kind == ComplexKind::Column)
        return ColumnPlacementFeedback;
    return CrowningPlacementFeedback;
}

int32_t MissingPartMessage(int32_t kind) {
    return kind == ComplexKind::Crowning ? 31 : kind == ComplexKind::Beam ? 33 : 32;
}

bool AskPoint(int32_t prompt, RubberLineFeedbackProc feedback, API_Coord3D* point) {
    API_GetPointType input{};
    CopyToField(GS::UniString(GetResString(130, prompt), CC_Default), input.prompt);
    input.feedback = feedback;
    if (HostInterface(FourCC("IPOI"), &input) != NoError)
        return false;
    *point = input.pos;
    return true;
}

// Replaces the memo's element ID text.
void SetInfoText(HostElementMemo& memo, const char* text8) {
    const GS::UniString wide(text8, CC_Default);
    const int64_t bytes = static_cast<int64_t>((wide.GetLength() + 1) * sizeof(char16_t));
    if (memo.elemInfoString == nullptr)
        memo.elemInfoString = HostNewHandle(bytes);
    else if (HostResizeHandle(memo.elemInfoString, bytes) != NoError)
        return;
    if (memo.elemInfoString == nullptr || HostHandleSize(memo.elemInfoString) < bytes)
        return;
    std::memcpy(*memo.elemInfoString, wide.ToUStr(), bytes - sizeof(char16_t));
    reinterpret_cast<char16_t*>(*memo.elemInfoString)[wide.GetLength()] = u'\0';
}

void WriteTable(HostElementMemo& memo, const char* name, const Complex::NumberTable& t) {
    P::WriteNumberArray(memo, name, t.rows, t.columns, t.cells.data());
}

void WriteComplexParameters(HostElementMemo& memo, const IronGroups& groups, const char* id,
                            bool crowning) {
    const Complex::ComplexObjectValues v = Complex::BuildComplexObjectValues(groups, id, !crowning);
    P::WriteText(memo, "strIronID", id);
    P::WriteNumber(memo, "bApiGenerated", 1.0);
    WriteTable(memo, "ironType", v.type);
    WriteTable(memo, "ironData", v.data);
    if (!crowning)
        WriteTable(memo, "ironListingData", v.listing);
    WriteTable(memo, "ironExtraData", v.extra);
    WriteTable(memo, "ironPos", v.position);
    WriteTable(memo, "ironMinMax", v.minMax);
    WriteTable(memo, "ironRotate", v.rotate);
    WriteTable(memo, "ironMirrored", v.mirrored);
    P::WriteTextArray(memo, "ironID", static_cast<int32_t>(v.ironIds.size()), 1, v.ironIds);
    P::WriteTextArray(memo, "IronQualityData", static_cast<int32_t>(v.qualities.size()), 1,
                      v.qualities);
}

void WriteListParameters(HostElementMemo& memo, const IronGroups& groups, const char* id,
                         int32_t kind) {
    const Complex::ComplexListValues v = Complex::BuildComplexListValues(groups, id);
    P::WriteTextArray(memo, "ironStringData", v.Rows(), 2, v.strings);
    WriteTable(memo, "ironType", v.type);
    WriteTable(memo, "ironData", v.data);
    WriteTable(memo, "ironExtraData", v.extra);
    WriteTable(memo, "ironListingData", v.listing);
    P::WriteNumber(memo, "ironListType", kind == ComplexKind::Beam ? 12.0 : 13.0);
    P::WriteText(memo, "ironListName", id);
}

// The object tool's default record and the part's default parameters.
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

std::string CommandName(int32_t kind) {
    char name[256];
    std::snprintf(name, sizeof name, "%s %s", GetResString(32501, 1), ComplexKindWord(kind));
    return name;
}

void PlaceList(const IronGroups& groups, const ComplexPlacementRequest& request,
               const std::string& commandName) {
    const int32_t kind = request.creator->Kind();
    ACAPI_Automate(FourCC("RBLD"), reinterpret_cast<void*>(1));
    API_Coord3D point{};
    if (!AskPoint(29, ListPlacementFeedback, &point))
        return;
    int32_t libInd = 0;
    if (!FindPart(LibraryParts::RfList, &libInd)) {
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
    WriteListParameters(*memo, groups, request.id.c_str(), kind);
    const bool locked = IsLayerLocked(request.layer);
    if (locked)
        UnlockLayer(request.layer);
    GSErrCode error = NoError;
    CreateListObjectData data{error, list, *memo, locked};
    const GS::UniString name(commandName.c_str(), CC_Default);
    if (HostUndoableCommand(name.ToUStr(), CreateListObjectCommand, &data) != NoError && locked)
        LockLayer(request.layer);
}

} // namespace

GSErrCode CreateElementCommand(void* createElementData) {
    auto& data = *static_cast<CreateElementData*>(createElementData);
    data.error = HostCreateElement(&data.element, &data.memo);
    if (data.error != NoError) {
        char text[32];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(data.error));
        HostWriteReport(GS::UniString(text, CC_Default), true);
    }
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
    data.layerWasLocked = false;
    data.error = HostCreateElement(&data.element, &data.memo);
    HostElementRecord run{};
    run.header.guid = data.element.header.guid;
    if (P::RunParameterScript(&run) != NoError)
        return 0;
    P::ChangeObject(data.element, data.memo);
    HostMemo fresh;
    HostGetElementMemo(&data.element.header.guid, fresh.Get(), APIMemoMask_All);
    P::WriteNumber(*fresh, "bDataInput", 1.0);
    P::ChangeObject(data.element, *fresh);
    return 0;
}

bool PlaceComplexElement(const ComplexPlacementRequest& request) {
    const int32_t kind = request.creator->Kind();
    const char* id = request.id.c_str();
    Cutlist::PlacementManager manager(0);
    IronGroups groups(50);
    if (!manager.ReadElements(groups, nullptr, nullptr, nullptr, 2, kind, true))
        return false;
    manager.MergeIds(groups);
    manager.SortById(groups);
    manager.Compress(groups);
    manager.SortByGeometry(groups);
    manager.RenumberIds(groups);

    // The object's part and defaults come first: a refusal changes nothing.
    int32_t libInd = 0;
    if (!FindPart(ComplexKindPartUnID(kind), &libInd)) {
        ReportResAlert(130, MissingPartMessage(kind));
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
    SetInfoText(*memo, id);
    WriteComplexParameters(*memo, groups, id, kind == ComplexKind::Crowning);

    const std::string commandName = CommandName(kind);
    GSErrCode error = NoError;
    CreateElementData data{error, element, *memo};
    const GS::UniString name(commandName.c_str(), CC_Default);
    if (HostUndoableCommand(name.ToUStr(), CreateElementCommand, &data) != NoError)
        error = error != NoError ? error : APIERR_GENERAL;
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
    PieceParts parts;
    if (!FindPieceParts(&parts) || !CheckSelection(kind, parts))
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
    if (!AskPoint(11, FeedbackOf(kind), &request.point))
        return true;
    PlaceComplexElement(request);
    return true;
}
