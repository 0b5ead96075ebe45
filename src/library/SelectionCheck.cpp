#include "library/SelectionCheck.h"

#include "AddOnVersion.h"
#include "RfObjectParameters.h"
#include "host/BestEffort.h"
#include "host/HostCalls.h"
#include "host/HostHandle.h"
#include "host/LibraryParts.h"
#include "host/NumberConversion.h"
#include "host/ProcessWindow.h"
#include "host/ResourceStrings.h"

#include "RebarionStrings.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

struct RequiredPart {
    const char* unID;
    int32_t missingMessage; // in list 130
};

// Searched in this order; the first nine are the reinforcement objects whose
// versions are checked.
constexpr RequiredPart RequiredParts[] = {
    {LibraryParts::RfRebar, Msg::kRebarObjectMissing},
    {LibraryParts::RfSingleRebar, Msg::kSingleRebarObjectMissing},
    {LibraryParts::RfStirrup, Msg::kStirrupObjectMissing},
    {LibraryParts::RfConcrete, Msg::kConcreteObjectMissing},
    {LibraryParts::RfMesh, Msg::kMeshObjectMissing},
    {LibraryParts::RfColumn, Msg::kColumnObjectMissing},
    {LibraryParts::RfBeam, Msg::kBeamObjectMissing},
    {LibraryParts::RfCrowning, Msg::kCrowningObjectMissing},
    {LibraryParts::RfList, Msg::kListObjectMissing},
    {LibraryParts::RfArea, Msg::kAreaObjectMissing},
};
constexpr int CheckedParts = 9;
constexpr int SingleRebarPart = 1;

// Messages of list 130.
constexpr int32_t ElementUnreadMessage = Msg::kElementUnreadable;
constexpr int32_t ParametersUnreadMessage = Msg::kParametersUnreadable;
constexpr int32_t VersionMismatchMessage = Msg::kVersionMismatch;
constexpr int32_t SelectionUnreadMessage = Msg::kCommandSelectionUnreadable;

constexpr int32_t AbsentMinVersion = 9999;
constexpr int32_t AbsentMaxVersion = -1;

// The version range the object admits; the first record of a name counts.
// A record that does not hold a number counts as absent.
// False when the memo cannot be read.
bool ReadVersionRange(const API_Guid& guid, int32_t* minVersion, int32_t* maxVersion) {
    *minVersion = AbsentMinVersion;
    *maxVersion = AbsentMaxVersion;
    HostMemo memo;
    if (HostGetElementMemo(&guid, memo.Get(), APIMemoMask_All) != NoError)
        return false;
    const int64_t n = RfObjectParameters::ParamCount(*memo);
    if (n < 0)
        return false;
    for (int64_t i = n - 1; i >= 0; --i) {
        const API_AddParType& param = RfObjectParameters::ParamAt(*memo, i);
        if (RfObjectParameters::KindOf(param) != RfObjectParameters::ParamKind::Number)
            continue;
        if (RfObjectParameters::NameIs(param, "minApiVersion"))
            *minVersion = TruncateToInt32(param.value.real, AbsentMinVersion);
        else if (RfObjectParameters::NameIs(param, "maxApiVersion"))
            *maxVersion = TruncateToInt32(param.value.real, AbsentMaxVersion);
    }
    return true;
}

// Stops the check with a message.
GSErrCode Refuse(int32_t message) {
    ReportResAlert(130, message);
    return APIERR_GENERAL;
}

} // namespace

GSErrCode PrepareSelectedObjects() {
    int32_t partIndex[CheckedParts] = {};
    for (int p = 0; p < static_cast<int>(std::size(RequiredParts)); ++p) {
        HostLibPartRecord part{};
        part.typeID = 4;
        std::snprintf(part.ownUnID, sizeof(part.ownUnID), "%s", RequiredParts[p].unID);
        const GSErrCode found = HostSearchLibraryPart(&part, false, false);
        if (found != NoError) {
            ReportResAlert(130, RequiredParts[p].missingMessage);
            // Only an older library without the part lets the command run
            // unchecked; a search that failed checks nothing.
            return p == SingleRebarPart && found == APIERR_BADID ? NoError : APIERR_GENERAL;
        }
        if (p < CheckedParts)
            partIndex[p] = part.index;
    }

    API_SelectionInfo info{};
    HostHandle neigs;
    GSErrCode err = HostGetSelection(&info, neigs.Out(), true, true);
    BestEffort(HostDisposeHandle(info.marquee));
    if (err == APIERR_NOSEL)
        return NoError;
    if (err != NoError) {
        ReportResAlert(130, SelectionUnreadMessage);
        return err;
    }
    if (info.typeID == 0)
        return NoError;
    // Every entry the host says it selected must be there to be checked.
    if (!neigs.Holds<API_Neig>(info.sel_nElem))
        return Refuse(SelectionUnreadMessage);

    const int64_t count = info.sel_nElem;
    const bool large = count > 200;
    // Without a window the check runs all the same, without a way to cancel.
    const char* const title = GetResString(131, Ui::kPreprocessing);
    const char* const phaseName = GetResString(131, large ? Ui::kTakesMinutes : Ui::kPreprocessing);
    ProcessWindow process(title, 1);
    process.StartPhase(1, phaseName, static_cast<int32_t>(count), large);

    for (int64_t i = 0; i < count; ++i) {
        process.Increment(1);
        if (process.Cancelled())
            return APIERR_GENERAL;

        const API_Guid guid = neigs.At<API_Neig>(i).guid;
        HostElementRecord elem{};
        elem.header.guid = guid;
        // An element that cannot be read cannot be checked.
        if (HostGoodies(FourCC("NTOE"), &elem) != NoError)
            return Refuse(ElementUnreadMessage);
        if (elem.header.typeID != API_ObjectID)
            continue;
        if (ReadElement(guid, &elem) != NoError)
            return Refuse(ElementUnreadMessage);
        if (std::find(std::begin(partIndex), std::end(partIndex), elem.object.libInd) ==
            std::end(partIndex))
            continue;

        const GSErrCode scriptErr = RfObjectParameters::RunParameterScript(&elem);

        int32_t minVersion = 0;
        int32_t maxVersion = 0;
        if (!ReadVersionRange(guid, &minVersion, &maxVersion))
            return Refuse(ParametersUnreadMessage);
        if (minVersion > AddOnVersionNumber || maxVersion < AddOnVersionNumber)
            return Refuse(VersionMismatchMessage);
        if (scriptErr != NoError) {
            char text[1024];
            std::snprintf(text, sizeof(text), "Error: %d", static_cast<int>(scriptErr));
            ReportAlert(text);
            return scriptErr;
        }
    }
    return NoError;
}
