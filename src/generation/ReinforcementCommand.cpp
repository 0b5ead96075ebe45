/*
 * Runs the reinforcement command for a selection of slabs, walls or roofs.
 * CreateReinforcementForSelection checks every selected element, then DefineElementReinforcement
 * finds the three reinforcement library parts and sets the object tool's default to the mesh part.
 * It then loops: the object settings dialog, ReadDefinition checking the confirmed default, and
 * for walls one side picked per wall with a rubber line. Definitions pile up until the alert's
 * button 1. At that point RunPlacement places each definition on each element inside one undoable
 * command and reports what could not be placed. Cancelling, or a host failure before then, makes
 * nothing.
 */
#include "generation/ReinforcementCommand.h"

#include "DG/DG.h"
#include "GS/UniString.h"
#include "RebarionStrings.h"
#include "RfObjectParameters.h"
#include "generation/GenerationMessages.h"
#include "generation/ParamList.h"
#include "generation/ReinforcementPlacement.h"
#include "generation/WallSides.h"
#include "host/BestEffort.h"
#include "host/HostCalls.h"
#include "host/HostHandle.h"
#include "host/LibraryParts.h"
#include "host/ResourceStrings.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;
// This alert's button 1 starts placement, answer 0 stops the command, and any other button shows
// the settings dialog again.
constexpr int16_t MoreReinforcementAlert = 32520;
constexpr int32_t CursorForm = 36;

// One accepted definition: the object tool's default as it was confirmed,
// its parameter list and one side segment per element (false in sideKnown
// when the wall's two sides could not be read: it gets no object).
struct Definition {
    API_ObjectType object{};
    ParamList params;
    // sides and sideKnown hold one entry per element, in the order of the elements array, for
    // PlaceReinforcementCommand to index by j.
    GS::Array<API_Sector> sides;
    std::vector<bool> sideKnown;
};

// How a side pick ended: Unreadable is a wall without two readable long
// sides (it gets no object); Unread a wall whose record the host could not
// give, which ends the command as in the selection's reading.
enum class SidePick { Picked, Unreadable, Unread, Escaped, Failed };

// Library indices of the parts found by unique ID. A definition whose libInd matches none of them
// is refused.
struct LibraryIndices {
    int32_t rebar = 0;
    int32_t mesh = 0;
    int32_t area = 0;
};

// Any type other than slab or wall gets the roof message.
void ReportSelectionMessage(int32_t elementType) {
    ReportResAlert(130, elementType == API_SlabID   ? Msg::kSelectSlabs
                        : elementType == API_WallID ? Msg::kSelectWalls
                                                    : Msg::kSelectRoofs);
}

// Profiled, trapezoid and polygonal walls are refused outright. A straight wall (angle 0) passes
// whatever its slant.
bool WallIsRefused(const API_WallType& w) {
    if (w.modelElemStructureType == API_ProfileStructure)
        return true;
    if (w.type == APIWtyp_Trapez || w.type == APIWtyp_Poly)
        return true;
    // A curved wall, drawn either way, must stand upright.
    return w.angle != 0 && std::fabs(w.slantAlpha - Pi / 2) > 1e-4;
}

bool FindPart(const char* unId, int32_t* index) {
    HostLibPartRecord part;
    std::memset(&part, 0, sizeof part);
    // The record is zeroed and the copy stops one short of the field, so the ID stays terminated
    // even when it is truncated.
    std::strncpy(part.ownUnID, unId, sizeof part.ownUnID - 1);
    if (HostSearchLibraryPart(&part, true, false) != NoError)
        return false;
    *index = part.index;
    return true;
}

bool FindParts(LibraryIndices* parts) {
    // Stops at the first part not found and names it to the user; later parts are not searched.
    if (!FindPart(LibraryParts::RfRebar, &parts->rebar)) {
        ReportResAlert(130, Msg::kRebarObjectMissing);
        return false;
    }
    if (!FindPart(LibraryParts::RfMesh, &parts->mesh)) {
        ReportResAlert(130, Msg::kMeshObjectMissing);
        return false;
    }
    if (!FindPart(LibraryParts::RfArea, &parts->area)) {
        ReportResAlert(130, Msg::kAreaObjectMissing);
        return false;
    }
    return true;
}

void ClearHighlight() {
    BestEffort(HostInterface(FourCC("HGEL"), nullptr, nullptr));
}

// False when the host cannot show which wall is asked about.
bool HighlightWall(const API_Guid& wall) {
    // Any earlier highlight goes first, so only the wall being asked about is shown.
    ClearHighlight();
    API_HighlightEntry entry{wall, {0.0, 0.1, 0.7, 0.8}};
    API_HighlightTable table{&entry, 1};
    bool option = false;
    return HostInterface(FourCC("HGEL"), &table, &option) == NoError;
}

void ZoomToWall(const API_WallType& w) {
    // The view box is the box of the wall's reference line, widened by 1 on every side.
    API_Box box{std::fmin(w.begC.x, w.endC.x) - 1.0, std::fmin(w.begC.y, w.endC.y) - 1.0,
                std::fmax(w.begC.x, w.endC.x) + 1.0, std::fmax(w.begC.y, w.endC.y) + 1.0};
    BestEffort(ACAPI_Automate(FourCC("ZOOM"), &box));
}

void CopyPrompt(const char* text8, char16_t* out, std::size_t cap) {
    const GS::UniString prompt(text8, CC_Default);
    // The prompt is cut to cap - 1 characters and always terminated, so cap must be at least 1.
    const std::size_t n = std::min<std::size_t>(prompt.GetLength(), cap - 1);
    std::memcpy(out, prompt.ToUStr(), n * sizeof(char16_t));
    out[n] = 0;
}

// The side of one wall. A wall that cannot be highlighted or whose two long
// sides cannot be read is not asked about: it gets no object. A wall whose
// record cannot be read ends the command.
SidePick PickSide(const API_Guid& wallGuid, API_Sector* side) {
    // Highlighting comes first, so a wall that cannot be highlighted is skipped without its record
    // being read.
    if (!HighlightWall(wallGuid))
        return SidePick::Unreadable;
    HostElementRecord wall;
    if (ReadElement(wallGuid, &wall) != NoError)
        return SidePick::Unread;
    ZoomToWall(wall.wall);
    WallSidePoints read;
    if (!ReadWallSidePoints(wallGuid, wall.wall.begC, wall.wall.endC, &read))
        return SidePick::Unreadable;
    // The side points are stored where WallSideRubberLineFeedback reads them during point input,
    // so they must be set before IPOI runs.
    WallSidePoints& sides = CurrentWallSidePoints();
    sides = read;

    API_GetPointType point;
    std::memset(&point, 0, sizeof point);
    CopyPrompt(GetResString(131, Ui::kWallSidePrompt), point.prompt,
               sizeof point.prompt / sizeof(char16_t));
    point.feedback = &WallSideRubberLineFeedback;
    const GSErrCode err = HostInterface(FourCC("IPOI"), &point);
    // Escape ends the whole command, not just this wall.
    if (err == APIERR_CANCEL)
        return SidePick::Escaped;
    if (err != NoError)
        return SidePick::Failed;
    const API_Coord q{point.pos.x, point.pos.y};
    *side = WallSideSegment(sides, ClickChoosesSideA(sides, q), wall.wall.begC, wall.wall.endC);
    return SidePick::Picked;
}

// PlaceJob is shared between RunPlacement and the undoable callback. ran shows that the host
// called the callback at all, and the counts decide the report.
struct PlaceJob {
    const GS::Array<API_Guid>* elements;
    std::vector<Definition>* definitions;
    bool ran = false;
    int created = 0;
    int failed = 0;
    bool broken = false; // a half-made object could not be taken back
};

// Places each definition on each element in turn. A wall whose side could not be read counts as
// one failure. A definition's parameter list is given back once it has been placed on every
// element.
GSErrCode PlaceReinforcementCommand(void* userData) {
    auto* job = static_cast<PlaceJob*>(userData);
    job->ran = true;
    for (Definition& d : *job->definitions) {
        for (uint32_t j = 0; j < job->elements->GetSize(); ++j) {
            if (!d.sideKnown[j]) {
                ++job->failed;
                continue;
            }
            const PlacementResult r = PlaceReinforcementOnElement((*job->elements)[j], d.object,
                                                                  d.params.Get(), d.sides[j]);
            job->created += r.created;
            job->failed += r.failed ? 1 : 0;
            job->broken = job->broken || r.broken;
        }
        d.params = ParamList();
    }
    // A half-made object: the whole step goes back.
    if (job->broken)
        return APIERR_GENERAL;
    // Nothing placed: no undo step is kept.
    return job->created > 0 ? NoError : APIERR_CANCEL;
}

void RunPlacement(const GS::Array<API_Guid>& elements, std::vector<Definition>& definitions) {
    PlaceJob job{&elements, &definitions};
    const GS::UniString name = GetResUniString(32501, 1);
    const GSErrCode err = HostUndoableCommand(name.ToUStr(), &PlaceReinforcementCommand, &job);
    // If the callback never ran, nothing was placed and the undo step itself failed.
    if (!job.ran) {
        ReportCommandFailed(Msg::kUndoStepFailed);
        return;
    }
    if (job.broken) {
        // A broken job takes back the whole step, so every element counts for every definition;
        // e.g. 3 walls and 2 definitions report 6.
        ReportCount(Msg::kElementsNotPlaced,
                    static_cast<int>(elements.GetSize() * definitions.size()));
        return;
    }
    // Any other host failure after objects were made is taken as losing all of them. With nothing
    // created, the callback's own APIERR_CANCEL is expected and ignored.
    if (err != NoError && err != APIERR_CANCEL && job.created > 0)
        job.failed = static_cast<int>(elements.GetSize() * definitions.size());
    if (job.failed > 0)
        ReportCount(Msg::kElementsNotPlaced, job.failed);
}

// How reading the confirmed definition ended.
enum class DefinitionRead { Accepted, Refused, Failed };

// The object tool's default after the settings dialog: refused when it is no
// reinforcement part or its position does not fit, failed when it cannot be
// read (the user was told either way).
DefinitionRead ReadDefinition(const LibraryIndices& parts, int32_t mode, Definition* out) {
    HostElementRecord elem;
    std::memset(&elem, 0, sizeof elem);
    elem.header.typeID = API_ObjectID;
    HostMemo memo;
    if (HostGetElementDefaults(&elem, memo.Get()) != NoError) {
        ReportCommandFailed(Msg::kDefaultObjectUnreadable);
        return DefinitionRead::Failed;
    }
    // The memo's params are taken over by the ParamList and cleared from the memo before it is
    // released, so the list is disposed only once.
    ParamList params(memo->params);
    memo->params = nullptr;
    memo.Release();
    const int32_t lib = elem.object.libInd;
    if (lib != parts.rebar && lib != parts.mesh && lib != parts.area) {
        ReportResAlert(130, Msg::kNotRebarOrMesh);
        return DefinitionRead::Refused;
    }
    HostElementMemo list = params.AsMemo();
    double position = 0.0;
    bool rewrite = false;
    // A definition without a readable iPosition skips the position check and is accepted as it
    // stands.
    if (RfObjectParameters::ReadNumber(list, "iPosition", &position) == NoError &&
        !PositionFitsMode(mode, lib == parts.mesh, position, &rewrite)) {
        ReportResAlert(130, Msg::kPositionMismatch);
        return DefinitionRead::Refused;
    }
    if (rewrite)
        RfObjectParameters::WriteNumber(list, "iPosition", 4.0);
    out->object = elem.object;
    out->params = std::move(params);
    return DefinitionRead::Accepted;
}

} // namespace

// The position is rounded first. Slab mode wants 1, wall mode wants 2 or 3, and any other mode
// wants 0 for a mesh, while any other part fits and is marked to become 4; e.g. 2.4 in wall mode
// rounds to 2 and fits.
bool PositionFitsMode(int32_t mode, bool isMesh, double position, bool* rewriteTo4) {
    *rewriteTo4 = false;
    const double v = std::round(position);
    switch (mode) {
    case GenerationModeSlab:
        return v == 1.0;
    case GenerationModeWall:
        return v == 2.0 || v == 3.0;
    default:
        if (isMesh)
            return v == 0.0;
        *rewriteTo4 = true;
        return true;
    }
}

GSErrCode WallSideRubberLineFeedback(const API_RubberLineFeedback* cursor) {
    // The host calls this during point input, and a null cursor draws nothing. The line shown is
    // side s1-s2 or s3-s4, whichever a click here would choose, at the cursor's height.
    if (cursor == nullptr)
        return NoError;
    const WallSidePoints& s = CurrentWallSidePoints();
    const API_Coord q{cursor->pos.x, cursor->pos.y};
    const bool sideA = ClickChoosesSideA(s, q);
    API_RubberLineInfo line;
    std::memset(&line, 0, sizeof line);
    const API_Coord a = sideA ? s.s1 : s.s3;
    const API_Coord b = sideA ? s.s2 : s.s4;
    line.c1 = {a.x, a.y, cursor->pos.z};
    line.c2 = {b.x, b.y, cursor->pos.z};
    line.drawFlags = 2;
    return HostInterface(FourCC("DRLI"), &line);
}

// Sets the object tool's default to libInd with that part's own parameter list and iPosition set
// to position. Only object.libInd is marked in the mask, and the list goes as the memo.
bool SetDefaultReinforcementObject(int32_t libInd, int32_t position) {
    HostElementRecord elem;
    std::memset(&elem, 0, sizeof elem);
    elem.header.typeID = API_ObjectID;
    if (HostGetElementDefaults(&elem, nullptr) != NoError) {
        ReportCommandFailed(Msg::kDefaultObjectUnreadable);
        return false;
    }
    ParamList params;
    // The part's parameter list is owned by params and given back on every way out.
    if (HostGetLibraryPartParams(libInd, params.Out()) != NoError || !params.Ok()) {
        ReportCommandFailed(Msg::kDefaultObjectUnreadable);
        return false;
    }
    elem.object.libInd = libInd;
    HostElementRecord mask;
    std::memset(&mask, 0, sizeof mask);
    HOST_ELEMENT_MASK_SET(mask, object, libInd);
    HostElementMemo memo = params.AsMemo();
    if (RfObjectParameters::WriteNumber(memo, "iPosition", static_cast<double>(position)) !=
            NoError ||
        HostChangeElementDefaults(&elem, &memo, &mask) != NoError) {
        ReportCommandFailed(Msg::kDefaultObjectNotSet);
        return false;
    }
    return true;
}

void DefineElementReinforcement(const GS::Array<API_Guid>& elements, int32_t mode) {
    LibraryIndices parts;
    if (!FindParts(&parts))
        return;
    // The mode value itself is written as the default's starting iPosition.
    if (!SetDefaultReinforcementObject(parts.mesh, mode))
        return;
    std::vector<Definition> definitions;
    for (;;) {
        API_ToolBoxItem tool{API_ObjectID, FourCC("SYMB"), 0};
        const GSErrCode shown = HostInterface(FourCC("SETD"), &tool);
        if (shown == APIERR_CANCEL)
            return; // cancelled: nothing is made, the definitions go
        if (shown != NoError) {
            ReportCommandFailed(Msg::kSettingsDialogFailed);
            return;
        }
        Definition d;
        const DefinitionRead read = ReadDefinition(parts, mode, &d);
        if (read == DefinitionRead::Failed)
            return;
        // A refused definition has already been reported, and the settings dialog is shown again.
        if (read == DefinitionRead::Refused)
            continue;
        for (uint32_t j = 0; j < elements.GetSize(); ++j) {
            API_Sector side{{0, 0}, {0, 0}};
            // Slabs and roofs pick no side: each element gets a zero segment marked as known.
            const SidePick pick =
                mode == GenerationModeWall ? PickSide(elements[j], &side) : SidePick::Picked;
            // An unreadable wall is recorded as unknown and counted as a failure at placement.
            // Escape, a failed point input or an unread wall record ends the command, and no
            // definition is placed.
            if (pick != SidePick::Picked && pick != SidePick::Unreadable) {
                ClearHighlight();
                if (pick == SidePick::Failed)
                    ReportCommandFailed(Msg::kPointInputFailed);
                else if (pick == SidePick::Unread)
                    ReportCommandFailed(Msg::kNotEditable);
                return; // nothing is made
            }
            d.sides.Push(side);
            d.sideKnown.push_back(pick == SidePick::Picked);
        }
        definitions.push_back(std::move(d));
        // A failed alert answers no button: the command stops instead of
        // asking for the settings again.
        const HostResourceModule* module = HostOwnResourceModule();
        const int16_t button = module != nullptr ? DGResAlert(module, MoreReinforcementAlert) : 0;
        if (button == 0) {
            ReportCommandFailed(Msg::kAlertFailed);
            return;
        }
        if (button == 1) {
            RunPlacement(elements, definitions);
            return;
        }
    }
}

// Every selected element must be of elementType and readable, and walls must also pass
// WallIsRefused. The first element that fails stops the command with a message. Only after all of
// them pass is the selection cleared, entriesOff called and the definition loop started.
void CreateReinforcementForSelection(int32_t elementType, const std::function<void()>& entriesOff) {
    API_SelectionInfo info;
    std::memset(&info, 0, sizeof info);
    HostHandle neigs;
    const GSErrCode err = HostGetSelection(&info, neigs.Out(), true, true);
    // The marquee handle is given back at once; only the neig list is used.
    BestEffort(HostDisposeHandle(info.marquee));
    if (err != NoError && err != APIERR_NOSEL) {
        ReportCommandFailed(Msg::kSelectionUnreadable);
        return;
    }
    // A typeID of 0 or no elements counts as an empty selection.
    if (err == APIERR_NOSEL || info.typeID == 0 || info.sel_nElem <= 0) {
        ReportSelectionMessage(elementType);
        return;
    }
    // A list shorter than the count is one the host did not give whole.
    if (!neigs.Holds<API_Neig>(info.sel_nElem)) {
        ReportCommandFailed(Msg::kSelectionUnreadable);
        return;
    }
    GS::Array<API_Guid> elements;
    for (int64_t i = 0; i < info.sel_nElem; ++i) {
        HostElementRecord elem;
        std::memset(&elem, 0, sizeof elem);
        elem.header.guid = neigs.At<API_Neig>(i).guid;
        // Each neig's guid is first turned into a header to learn the element's type, and only
        // then is the full record read.
        if (HostGoodies(FourCC("NTOE"), &elem) != NoError) {
            ReportCommandFailed(Msg::kSelectionUnreadable);
            return;
        }
        if (elem.header.typeID != elementType) {
            ReportSelectionMessage(elementType);
            return;
        }
        if (HostGetElement(&elem) != NoError) {
            ReportResAlert(130, Msg::kNotEditable);
            return;
        }
        if (elem.header.typeID == API_WallID && WallIsRefused(elem.wall)) {
            ReportResAlert(130, Msg::kWallNotVertical);
            return;
        }
        elements.Push(elem.header.guid);
    }
    BestEffort(HostDeselectAll());
    if (entriesOff)
        entriesOff();
    const int32_t mode = elementType == API_SlabID   ? GenerationModeSlab
                         : elementType == API_WallID ? GenerationModeWall
                                                     : GenerationModeRoof;
    DefineElementReinforcement(elements, mode);
    // However the definition loop ends, any wall highlight left from side picking is cleared.
    ClearHighlight();
}
