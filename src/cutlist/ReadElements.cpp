// Reading the reinforcement objects of a run into groups.
#include "cutlist/Grouping.h"
#include "cutlist/LockedLayerDialog.h"
#include "cutlist/PieceReaders.h"
#include "cutlist/PlacementManager.h"
#include "cutlist/ReadFailure.h"
#include "host/BestEffort.h"

#include "RebarionStrings.h"
#include "host/ElementCollector.h"
#include "host/HostCalls.h"
#include "host/HostHandle.h"
#include "host/Layers.h"
#include "host/LibraryParts.h"
#include "host/ResourceStrings.h"

#include <cstring>
#include <memory>

namespace Cutlist {

namespace {

// Which library part an object is; Other covers any part whose ID matches none of the known ones,
// and such objects go into no group.
enum class PartKind {
    Other,
    Rebar,
    SingleRebar,
    Stirrup,
    Concrete,
    Mesh,
    Crowning,
    Beam,
    Column,
    Area,
    List
};

// "Error while reading the selected elements!"
constexpr int32_t SelectionUnreadable = Msg::kSelectionUnreadable;

// Parts are told apart by their first braced GUID.
constexpr std::size_t UnIdPrefix = 38;

// False when the host could not give the part.
bool KindOfPart(int32_t libInd, PartKind* kind) {
    *kind = PartKind::Other;
    // The host fills the part record from its library index; a failure here makes the caller
    // report the element unreadable and stop.
    HostLibPartRecord part{};
    part.index = libInd;
    if (HostGetLibraryPart(&part) != NoError)
        return false;
    struct Known {
        const char* unId;
        PartKind kind;
    };
    static const Known known[] = {
        {LibraryParts::RfRebar, PartKind::Rebar},
        {LibraryParts::RfSingleRebar, PartKind::SingleRebar},
        {LibraryParts::RfStirrup, PartKind::Stirrup},
        {LibraryParts::RfConcrete, PartKind::Concrete},
        {LibraryParts::RfMesh, PartKind::Mesh},
        {LibraryParts::RfCrowning, PartKind::Crowning},
        {LibraryParts::RfBeam, PartKind::Beam},
        {LibraryParts::RfColumn, PartKind::Column},
        {LibraryParts::RfArea, PartKind::Area},
        {LibraryParts::RfList, PartKind::List},
    };
    // Only the first UnIdPrefix characters are compared, so IDs that differ after their first
    // braced GUID still count as the same kind; the first match in the table wins.
    for (const Known& k : known)
        if (std::strncmp(part.ownUnID, k.unId, UnIdPrefix) == 0) {
            *kind = k.kind;
            break;
        }
    // An unknown part is still a success, left as Other.
    return true;
}

// The element's record and memo; false when the host could give either not.
bool LoadPlacedElement(const API_Guid& guid, CollectedElement& out) {
    // The GUID is set in the header before the call, since the header is what names the element to
    // HostGetElement.
    out.guid = guid;
    out.element.header.guid = guid;
    return HostGetElement(&out.element) == NoError &&
           HostGetElementMemo(&guid, &out.memo, APIMemoMask_All) == NoError;
}

// Maps the command kind to the complex part it works on: 1 crowning, 2 beam, 3 column; 0 and any
// other value give Other, which kindGuids then never collects.
PartKind ComplexOfKind(int32_t kind) {
    switch (kind) {
    case 1:
        return PartKind::Crowning;
    case 2:
        return PartKind::Beam;
    case 3:
        return PartKind::Column;
    default:
        return PartKind::Other;
    }
}

// Area counts as complex, so it is grouped, but no command kind maps to it, so it never goes into
// kindGuids.
bool IsComplex(PartKind k) {
    return k == PartKind::Crowning || k == PartKind::Beam || k == PartKind::Column ||
           k == PartKind::Area;
}

bool IsPiece(PartKind k) {
    return k == PartKind::Rebar || k == PartKind::SingleRebar || k == PartKind::Stirrup ||
           k == PartKind::Concrete || k == PartKind::Mesh;
}

// type 3 reads the selection, or the whole drawing when nothing is selected; 1 the whole drawing;
// any other value the selection.
int32_t CollectorMode(int32_t type) {
    switch (type) {
    case 3:
        return ElementCollector::SelectionOrWholeDrawing;
    case 1:
        return ElementCollector::WholeDrawing;
    default:
        return ElementCollector::Selection;
    }
}

// Whether the host answered that nothing is selected; false when it could
// not tell.
bool AskNothingSelected(bool* nothingSelected) {
    API_SelectionInfo info{};
    HostHandle neigs;
    // Only the error code is used; the marquee handle is disposed right away whatever the answer,
    // and neigs is released by its HostHandle.
    const GSErrCode err = HostGetSelection(&info, neigs.Out(), false, false);
    BestEffort(HostDisposeHandle(info.marquee));
    *nothingSelected = err == APIERR_NOSEL;
    return err == NoError || err == APIERR_NOSEL;
}

} // namespace

bool PlacementManager::ReadElements(IronGroups& groups, ComplexIronGroups* complexGroups,
                                    GS::VAArray<API_Guid>* kindGuids, API_Guid* listGuidOut,
                                    int32_t type, int32_t kind, bool silentRun) {
    // Kept on the manager so Progress() and the later stages see the same silence.
    silent = silentRun;

    API_StoryInfo stories{};
    if (HostEnvironment(FourCC("GSTO"), &stories) != NoError) {
        ReportResAlert(130, Msg::kStoriesUnreadable);
        return false;
    }
    API_DatabaseInfo database{};
    if (ACAPI_Database(FourCC("GDAT"), &database) != NoError) {
        ReportResAlert(130, Msg::kDatabaseNotConnected);
        return false;
    }
    // Only floor plan and detail windows are read; any other window stops the run with a message.
    if (database.typeID != APIWind_FloorPlanID && database.typeID != APIWind_DetailID) {
        ReportResAlert(130, Msg::kOnlyFloorPlanOrDetail);
        return false;
    }

    GS::VAArray<API_ElemTypeID> objects;
    objects.Push(API_ObjectID);
    ElementCollector collector(objects, CollectorMode(type), LoadElement | LoadMemo);
    // On a floor plan only the active story's objects are collected.
    if (database.typeID == APIWind_FloorPlanID)
        collector.story = stories.actStory;
    collector.Collect();
    if (collector.failure != NoError) {
        ReportResAlert(130, SelectionUnreadable);
        return false;
    }
    const int32_t count = static_cast<int32_t>(collector.guids.GetItemCount());
    // An empty collection stops the pipeline without a message.
    if (count == 0)
        return false;

    StageProgress* progress = Progress();
    if (progress != nullptr)
        progress->StartPhase(Ui::kReadingElements, count);
    bool nothingSelected = false;
    // Whether anything was selected decides which message a second list object gets below.
    if (!AskNothingSelected(&nothingSelected)) {
        ReportResAlert(130, SelectionUnreadable);
        return false;
    }

    // pieces always groups into groups; complexes exists only when complexGroups is given, which
    // is also the only case in which it is used.
    PieceGrouping pieces(groups);
    std::unique_ptr<ComplexGrouping> complexes;
    if (complexGroups != nullptr)
        complexes = std::make_unique<ComplexGrouping>(*complexGroups);
    const PartKind commandComplex = ComplexOfKind(kind);
    int32_t lists = 0;
    bool lockedMet = false;

    for (int32_t j = 0; j < count; ++j) {
        // Step answers false when the user cancels; the run then stops without a message.
        if (progress != nullptr && !progress->Step(j))
            return false;
        const API_Guid& guid = collector.guids[static_cast<std::size_t>(j)];
        CollectedElement element;
        PartKind part = PartKind::Other;
        if (!LoadPlacedElement(guid, element) ||
            !KindOfPart(element.element.object.libInd, &part)) {
            ReportUnreadableElement(guid);
            return false;
        }
        const HostElementRecord& rec = element.element;

        // A second list object ends the run: with nothing selected the drawing held two, otherwise
        // the selection did. goOn is cleared so no list gets filled.
        if (listGuidOut != nullptr && part == PartKind::List) {
            if (++lists == 2) {
                ReportResAlert(130, nothingSelected ? Msg::kOnlyOneListToPlace
                                                    : Msg::kSelectOneListObject);
                goOn = 0;
                return false;
            }
            *listGuidOut = element.guid;
        }
        // Objects of the command's own complex kind are gathered; one on a locked layer stops the
        // run at once, without asking to unlock.
        if (kindGuids != nullptr && part == commandComplex && part != PartKind::Other) {
            kindGuids->Push(element.guid);
            if (IsLayerLocked(rec.header.layer))
                return false;
        }
        if (complexGroups != nullptr && IsComplex(part)) {
            // layerIndex takes the layer of the first grouped object, which is where a new list is
            // later placed.
            if (layerIndex < 0)
                layerIndex = rec.header.layer;
            // A complex object on a locked layer stops the run at once, unlike a piece, which is
            // only noted.
            if (IsLayerLocked(rec.header.layer))
                return false;
            auto record = std::make_unique<ComplexIronProperties>();
            char idText[IdTextSize] = {};
            if (!ReadComplexIronProperties(rec, element.memo, idText, *record))
                return false;
            complexes->Add(std::move(record), idText, silent != 0);
        }
        if (IsPiece(part)) {
            if (layerIndex < 0)
                layerIndex = rec.header.layer;
            // Pieces on locked layers are still read; the user is asked once, after the loop.
            if (IsLayerLocked(rec.header.layer))
                lockedMet = true;
            auto record = std::make_unique<IronProperties>();
            // Read up to its terminator only.
            char idText[IdTextSize];
            idText[0] = '\0';
            // Single rebars count as bars just like plain ones; stirrup and concrete are passed as
            // flags of their own.
            const bool isBar = part == PartKind::Rebar || part == PartKind::SingleRebar;
            if (!ReadIronProperties(rec, element.memo, isBar, part == PartKind::Stirrup,
                                    part == PartKind::Concrete, kind, idText, *record))
                return false;
            pieces.Add(std::move(record), idText, silent != 0);
        }
        // The last list object met is kept as the list to fill, whether or not listGuidOut asked
        // for lists.
        if (part == PartKind::List) {
            listGuid = element.guid;
            if (IsLayerLocked(rec.header.layer))
                lockedMet = true;
        }
    }

    // One dialog covers every locked piece or list and the run layer; declining clears goOn and
    // stops the run.
    if (lockedMet || (layerIndex >= 0 && IsLayerLocked(layerIndex))) {
        if (!AskUnlockLayers()) {
            goOn = 0;
            return false;
        }
    }
    return true;
}

} // namespace Cutlist
