/*
 * Checks the current selection before a complex element is built or rewritten, reporting the first
 * problem as an alert and answering false. It first finds the library parts of the piece kinds. It
 * then walks the selected objects, matching each to a piece kind by library index, counting bars,
 * stirrups and single-bar flags, and checking each piece's iPosition against what the complex kind
 * requires. After the walk it rejects polygonal crowning bars, bars not flagged as single, and too
 * few pieces. The pieces' GUIDs are handed back sorted so ReadPiecesAreTheChecked can compare them
 * with the groups read later.
 */
#include "complex/ComplexSelectionCheck.h"

#include "RebarionStrings.h"
#include "RfObjectParameters.h"
#include "complex/ComplexKinds.h"
#include "host/BestEffort.h"
#include "host/HostCalls.h"
#include "host/HostHandle.h"
#include "host/LibraryParts.h"
#include "host/ResourceStrings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

namespace P = RfObjectParameters;

constexpr GSErrCode NoSelection = static_cast<GSErrCode>(0x810600ce);
constexpr int32_t SelectionUnreadableText = Msg::kSelectionUnreadable;

// A plain byte order over the GUID; it only needs to be the same order on both sides of the
// comparison in ReadPiecesAreTheChecked.
bool GuidBefore(const API_Guid& a, const API_Guid& b) {
    return std::memcmp(&a, &b, sizeof a) < 0;
}
// How far a read iPosition may lie from the required value: 1.05 passes for 1, while 1.2 does not.
constexpr double OrientationTolerance = 0.1;

// PieceKinds serves both as the number of kinds and as the mark of an object that matches none of
// them.
enum PieceKind { Rebar, Stirrup, Concrete, Mesh, PieceKinds };

struct PieceParts {
    int32_t index[PieceKinds] = {};
};

// The piece parts by unique ID (the mesh only for editing); reports the
// first one missing.
bool FindPieceParts(bool withMesh, PieceParts* parts) {
    const char* ids[PieceKinds] = {LibraryParts::RfRebar, LibraryParts::RfStirrup,
                                   LibraryParts::RfConcrete, LibraryParts::RfMesh};
    const int32_t missing[PieceKinds] = {Msg::kRebarObjectMissing, Msg::kStirrupObjectMissing,
                                         Msg::kConcreteObjectMissing, Msg::kMeshObjectMissing};
    // Without withMesh the loop stops before Mesh, whose index stays -1 and so never matches an
    // object.
    const int count = withMesh ? PieceKinds : Mesh;
    for (int k = 0; k < PieceKinds; ++k)
        parts->index[k] = -1;
    for (int k = 0; k < count; ++k) {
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

// The required iPosition of a piece kind and the message when it is not met;
// message 0 when any will do.
struct Orientation {
    double value;
    int32_t message;
};
// For a beam, rebars must be 1 and stirrups 2. For a column or crowning, rebars must be 2 and
// stirrups 1, and concrete blocks must be 2 only in a crowning. Every other pair answers message
// 0, meaning no check.
Orientation Required(int32_t kind, int piece) {
    if (piece != Rebar && piece != Stirrup && piece != Concrete)
        return {0, 0};
    if (kind == ComplexKind::Beam)
        return piece == Rebar     ? Orientation{1, Msg::kBeamRebarsNotHorizontal}
               : piece == Stirrup ? Orientation{2, Msg::kBeamStirrupsNotVertical}
                                  : Orientation{0, 0};
    if (piece == Rebar)
        return {2, Msg::kRebarsNotVertical};
    if (piece == Stirrup)
        return {1, Msg::kStirrupsNotHorizontal};
    return kind == ComplexKind::Crowning ? Orientation{2, Msg::kCrowningBlocksNotVertical}
                                         : Orientation{0, 0};
}

struct SelectionCount {
    int32_t bars = 0;
    int32_t stirrups = 0;
    int32_t singleBars = 0;
    bool polygonal = false;
};

// Checks one selected object; false after reporting why it cannot be used.
bool CheckPiece(int32_t kind, bool forEdit, const PieceParts& parts, const API_Guid& guid,
                SelectionCount* count, std::vector<API_Guid>* pieces) {
    HostElementRecord elem;
    if (ReadElement(guid, &elem) != NoError) {
        ReportResAlert(130, SelectionUnreadableText);
        return false;
    }
    int piece = PieceKinds;
    // If two kinds share a library index, the later kind wins.
    for (int k = 0; k < PieceKinds; ++k)
        if (parts.index[k] >= 0 && elem.object.libInd == parts.index[k])
            piece = k;
    if (piece == Mesh) {
        ReportResAlert(130, Msg::kMeshHighlighted);
        return false;
    }
    // When editing, other objects pass, but they are not added to pieces; their memo is still read
    // below.
    if (piece == PieceKinds && !forEdit) {
        ReportResAlert(130, Msg::kOnlyComplexParts);
        return false;
    }
    // Adding a bool adds 0 or 1, so only rebars and stirrups are counted here.
    count->bars += piece == Rebar;
    count->stirrups += piece == Stirrup;
    if (piece == Rebar || piece == Stirrup || piece == Concrete)
        pieces->push_back(guid);
    HostMemo memo;
    if (HostGetElementMemo(&guid, memo.Get(), APIMemoMask_AddPars) != NoError) {
        ReportResAlert(130, SelectionUnreadableText);
        return false;
    }
    double value = 0;
    // Every object that reaches this point with the flag set adds to singleBars, which must end up
    // equal to bars.
    if (P::ReadNumber(*memo, "bOnlyOneBar", &value) == NoError && value > P::FlagThreshold)
        ++count->singleBars;
    if (kind == ComplexKind::Crowning && piece == Rebar) {
        P::NumberArray type;
        if (P::ReadNumberArray(*memo, "ironType", &type) == NoError && type.values.size() > 1 &&
            std::fabs(type.values[1] - 1.0) > P::FlagThreshold)
            count->polygonal = true;
    }
    const Orientation need = Required(kind, piece);
    // A piece whose iPosition cannot be read is not rejected.
    if (need.message != 0 && P::ReadNumber(*memo, "iPosition", &value) == NoError &&
        std::fabs(value - need.value) > OrientationTolerance) {
        ReportResAlert(130, need.message);
        return false;
    }
    return true;
}

} // namespace

bool CheckComplexPieceCount(int32_t kind, int32_t bars, int32_t stirrups) {
    const bool crowning = kind == ComplexKind::Crowning;
    // The conditional binds first. A crowning needs one bar or stirrup in all, so 0 bars and 1
    // stirrup passes. A beam or column needs at least 4 bars and at least 1 stirrup.
    if (crowning ? bars + stirrups < 1 : bars < 4 || stirrups < 1) {
        ReportResAlert(130, crowning ? Msg::kSelectRebarOrStirrup : Msg::kSelectRebarsAndStirrup);
        return false;
    }
    return true;
}

bool CheckComplexSelection(int32_t kind, bool forEdit, std::vector<API_Guid>* pieces) {
    pieces->clear();
    PieceParts parts;
    if (!FindPieceParts(forEdit, &parts))
        return false;
    API_SelectionInfo info{};
    HostHandle neigs;
    const GSErrCode err = HostGetSelection(&info, neigs.Out(), true, true);
    // The marquee handle is released whatever the selection call answered.
    BestEffort(HostDisposeHandle(info.marquee));
    // An empty selection is not an error here: n becomes 0, and the closing count then reports too
    // few pieces.
    if (err != NoError && err != NoSelection) {
        ReportResAlert(130, SelectionUnreadableText);
        return false;
    }
    SelectionCount count;
    const int64_t n = err == NoError ? neigs.Count<API_Neig>() : 0;
    if (n < 0) {
        ReportResAlert(130, SelectionUnreadableText);
        return false;
    }
    for (int64_t i = 0; i < n; ++i) {
        const API_Guid guid = neigs.At<API_Neig>(i).guid;
        HostElementRecord elem{};
        elem.header.guid = guid;
        if (HostGoodies(FourCC("NTOE"), &elem) != NoError) {
            ReportResAlert(130, SelectionUnreadableText);
            return false;
        }
        // Selected elements that are not objects, or that the filter rejects, are skipped without
        // a message.
        if (elem.header.typeID != API_ObjectID || !HostElementFilter(&guid, 2))
            continue;
        if (!CheckPiece(kind, forEdit, parts, guid, &count, pieces))
            return false;
    }
    // The closing checks run in this order, so a polygonal crowning bar is reported before missing
    // single-bar flags or too few pieces.
    if (count.polygonal) {
        ReportResAlert(130, Msg::kPolygonalRebarsInCrowning);
        return false;
    }
    if (count.singleBars != count.bars) {
        ReportResAlert(130, Msg::kOnlySingularRebars);
        return false;
    }
    // The pieces are sorted with the same order as in ReadPiecesAreTheChecked so the two lists can
    // be compared with ==.
    std::sort(pieces->begin(), pieces->end(), GuidBefore);
    return CheckComplexPieceCount(kind, count.bars, count.stirrups);
}

bool ReadPiecesAreTheChecked(const Cutlist::IronGroups& groups,
                             const std::vector<API_Guid>& pieces) {
    std::vector<API_Guid> read;
    for (const Cutlist::IronArrayByProperty* group : groups)
        for (const Cutlist::IronProperties* member : group->members)
            read.push_back(member->guid);
    std::sort(read.begin(), read.end(), GuidBefore);
    // Equality needs the same GUIDs with the same counts, so a piece missing from the groups or
    // read twice fails.
    if (read == pieces)
        return true;
    ReportResAlert(130, SelectionUnreadableText);
    return false;
}
