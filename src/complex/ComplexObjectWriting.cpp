/*
 * Turns the ordered groups of a complex-element run into parameter arrays on the complex object
 * and its cutting list. It also holds the small host steps that creation and editing share:
 * finding a library part, asking for a point and naming the command. Every parameter write goes
 * through Written, which treats a parameter the object lacks as success. Each writer chains its
 * writes with &&, so the first refusal stops the rest. FinishListObject needs the list object to
 * exist already, since it runs its script and changes it twice.
 */
#include "complex/ComplexObjectWriting.h"

#include "RfObjectParameters.h"
#include "complex/ComplexKinds.h"
#include "complex/ComplexParameters.h"
#include "host/HostCalls.h"
#include "host/HostHandle.h"
#include "host/Layers.h"
#include "host/ResourceStrings.h"
#include "host/TextFields.h"

#include "GS/UniString.h"
#include "RebarionStrings.h"

#include <cstdio>
#include <cstring>

namespace Complex {

namespace P = RfObjectParameters;

void OrderPieces(Cutlist::PlacementManager& manager, Cutlist::IronGroups& groups) {
    // The steps run in this fixed order, and renumbering runs last, after the geometric sort has
    // set the final order of the pieces.
    manager.MergeIds(groups);
    manager.SortById(groups);
    manager.Compress(groups);
    manager.SortByGeometry(groups);
    manager.RenumberIds(groups);
}

bool FindPart(const char* unId, int32_t* index) {
    HostLibPartRecord part{};
    part.typeID = 4;
    // snprintf cuts an over-long ID to the size of the field and always terminates it.
    std::snprintf(part.ownUnID, sizeof part.ownUnID, "%s", unId);
    if (HostSearchLibraryPart(&part, false, false) != NoError)
        return false;
    *index = part.index;
    return true;
}

int32_t MissingPartMessage(int32_t kind) {
    // Any kind that is neither a crowning nor a beam gets the column message.
    return kind == ComplexKind::Crowning ? Msg::kCrowningObjectMissing
           : kind == ComplexKind::Beam   ? Msg::kBeamObjectMissing
                                         : Msg::kColumnObjectMissing;
}

PointAnswer AskPoint(int32_t prompt, RubberLineFeedbackProc feedback, API_Coord3D* point) {
    API_GetPointType input{};
    CopyToField(GS::UniString(GetResString(130, prompt), CC_Default), input.prompt);
    input.feedback = feedback;
    const GSErrCode answer = HostInterface(FourCC("IPOI"), &input);
    // A cancel by the user returns quietly; only other host errors show the alert.
    if (answer == APIERR_CANCEL)
        return PointAnswer::Cancelled;
    if (answer != NoError) {
        ReportResAlert(130, Msg::kPlacingFailed); // "Error while placing the object!"
        return PointAnswer::Failed;
    }
    *point = input.pos;
    return PointAnswer::Clicked;
}

std::string KindCommandName(int32_t kind) {
    char name[256];
    // snprintf cuts the combined text to 255 bytes plus its terminator.
    std::snprintf(name, sizeof name, "%s %s", GetResString(32501, 1), ComplexKindWord(kind));
    return name;
}

namespace {

// A write counts unless the host refused it; a parameter the object does
// not have is skipped.
bool Written(GSErrCode err) {
    return err == NoError || err == P::ParamMissing;
}

} // namespace

bool FinishListObject(const HostElementRecord& list, const HostElementMemo& memo) {
    HostElementRecord run{};
    run.header.guid = list.header.guid;
    // The parameter script runs before memo is written to the object; if either step fails,
    // nothing more is done.
    if (P::RunParameterScript(&run) != NoError || P::ChangeObject(list, memo) != NoError)
        return false;
    // The memo is read again after the change, so the flag is set on the parameters as they now
    // stand rather than on the caller's memo.
    HostMemo fresh;
    if (HostGetElementMemo(&list.header.guid, fresh.Get(), APIMemoMask_All) != NoError)
        return false;
    // A list whose parameters cannot be read is not marked as filled in.
    if (!Written(P::WriteNumber(*fresh, "bDataInput", 1.0)))
        return false;
    return P::ChangeObject(list, *fresh) == NoError;
}

namespace {

bool WriteTable(HostElementMemo& memo, const char* name, const NumberTable& t) {
    return Written(P::WriteNumberArray(memo, name, t.rows, t.columns, t.cells.data()));
}

} // namespace

bool WriteComplexParameters(HostElementMemo& memo, const Cutlist::IronGroups& groups,
                            const char* id, int32_t kind) {
    const bool crowning = kind == ComplexKind::Crowning;
    // For a crowning the listing table is built empty and is not written below.
    const ComplexObjectValues v = BuildComplexObjectValues(groups, id, !crowning);
    // Once ok is false, the && chain skips every later write, so a refusal leaves the remaining
    // parameters untouched.
    bool ok = Written(P::WriteText(memo, "strIronID", id));
    ok = ok && Written(P::WriteNumber(memo, "bApiGenerated", 1.0));
    ok = ok && WriteTable(memo, "ironType", v.type);
    ok = ok && WriteTable(memo, "ironData", v.data);
    if (!crowning)
        ok = ok && WriteTable(memo, "ironListingData", v.listing);
    ok = ok && WriteTable(memo, "ironExtraData", v.extra);
    ok = ok && WriteTable(memo, "ironPos", v.position);
    ok = ok && WriteTable(memo, "ironMinMax", v.minMax);
    ok = ok && WriteTable(memo, "ironRotate", v.rotate);
    ok = ok && WriteTable(memo, "ironMirrored", v.mirrored);
    ok = ok && Written(P::WriteTextArray(memo, "ironID", static_cast<int32_t>(v.ironIds.size()), 1,
                                         v.ironIds));
    return ok &&
           Written(P::WriteTextArray(memo, "IronQualityData",
                                     static_cast<int32_t>(v.qualities.size()), 1, v.qualities));
}

bool WriteListParameters(HostElementMemo& memo, const Cutlist::IronGroups& groups, const char* id,
                         int32_t kind) {
    const ComplexListValues v = BuildComplexListValues(groups, id);
    bool ok = Written(P::WriteTextArray(memo, "ironStringData", v.Rows(), 2, v.strings));
    ok = ok && WriteTable(memo, "ironType", v.type);
    ok = ok && WriteTable(memo, "ironData", v.data);
    ok = ok && WriteTable(memo, "ironExtraData", v.extra);
    ok = ok && WriteTable(memo, "ironListingData", v.listing);
    ok = ok &&
         Written(P::WriteNumber(memo, "ironListType", kind == ComplexKind::Beam ? 12.0 : 13.0));
    return ok && Written(P::WriteText(memo, "ironListName", id));
}

} // namespace Complex
