#include "complex/DetailDrawing.h"

#include "complex/CurrentWindow.h"
#include "complex/DetailCopyPlan.h"
#include "host/HostHandle.h"
#include "host/HostServices.h"
#include "host/ResourceStrings.h"
#include "vasalas/LibraryParts.h"

#include "GS/UniString.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace Complex {

namespace {

constexpr int32_t CannotCreateDrawingText = 22; // STRS 130

// The pieces' records and memos, read in the floor plan before the switch.
// Memos still held when the table goes are given back.
struct PieceTable {
    std::vector<HostElementRecord> records;
    std::vector<HostElementMemo> memos;

    explicit PieceTable(const std::vector<API_Guid>& pieces)
        : records(pieces.size()), memos(pieces.size()) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            records[i].header.guid = pieces[i];
            if (HostGetElement(&records[i]) != NoError) {
                records[i] = HostElementRecord{};
                continue;
            }
            if (HostGetElementMemo(&pieces[i], &memos[i], APIMemoMask_All) != NoError)
                HostDisposeMemo(&memos[i]);
        }
    }
    PieceTable(const PieceTable&) = delete;
    PieceTable& operator=(const PieceTable&) = delete;
    ~PieceTable() {
        for (HostElementMemo& memo : memos)
            HostDisposeMemo(&memo);
    }
};

bool Readable(const HostElementRecord& record) {
    return record.header.typeID != API_ZombieElemID;
}

// Cuts at 255 code units and writes the terminator.
void CopyUnits(const GS::UniString& text, char16_t (&target)[API_DatabaseNameLen]) {
    const uint32_t n = std::min<uint32_t>(text.GetLength(), API_DatabaseNameLen - 1);
    std::memcpy(target, text.ToUStr(), n * sizeof(char16_t));
    target[n] = 0;
}

// Makes one copy in the current database from the piece's record (moved by
// -corner) and memo, releases the memo and attaches the copy's record.
void MakeLinkedCopy(HostElementRecord& record, HostElementMemo& memo, const API_Coord& corner,
                    const API_DatabaseInfo& drawing, DetailCopyLink& link) {
    link.pieceGuid = record.header.guid;
    record.object.pos.x -= corner.x;
    record.object.pos.y -= corner.y;
    const GSErrCode created = HostCreateElement(&record, &memo);
    HostDisposeMemo(&memo);
    if (created != NoError)
        return; // nothing to attach the record to
    link.copyGuid = record.header.guid;
    link.detailDatabaseId = drawing.databaseUnId;
    AttachDetailCopyLink(link.copyGuid, link);
}

bool IsPieceObject(int32_t libInd) {
    HostLibPartRecord part{};
    part.index = libInd;
    if (HostGetLibraryPart(&part) != NoError)
        return false;
    constexpr std::size_t UnIdPrefix = 38;
    for (const char* unId : {LibraryParts::RfRebar, LibraryParts::RfSingleRebar,
                             LibraryParts::RfStirrup, LibraryParts::RfConcrete})
        if (std::strncmp(part.ownUnID, unId, UnIdPrefix) == 0)
            return true;
    return false;
}

std::vector<API_Guid> ListCurrentObjects(bool* ok) {
    HostHandle list;
    *ok = HostGetElementList(API_ObjectID, list.Out(), 0, 0) == NoError;
    std::vector<API_Guid> guids;
    if (*ok && list.Get() != nullptr)
        for (int64_t i = 0; i < list.Count<API_Guid>(); ++i)
            guids.push_back(list.At<API_Guid>(i));
    return guids;
}

} // namespace

std::vector<API_Guid> DetailPieceGuids(const Cutlist::IronGroups& groups) {
    std::vector<API_Guid> guids;
    for (uint32_t g = 0; g < groups.GetItemCount(); ++g)
        for (uint32_t m = 0; m < groups[g]->members.GetItemCount(); ++m)
            guids.push_back(groups[g]->members[m]->guid);
    return guids;
}

API_Coord DetailPlanCorner(const Cutlist::IronGroups& groups) {
    API_Coord corner{std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::infinity()};
    bool any = false;
    for (uint32_t g = 0; g < groups.GetItemCount(); ++g)
        for (uint32_t m = 0; m < groups[g]->members.GetItemCount(); ++m) {
            const Cutlist::IronProperties& piece = *groups[g]->members[m];
            corner.x = std::min(corner.x, piece.boundsMin[0]);
            corner.y = std::min(corner.y, piece.boundsMin[1]);
            any = true;
        }
    return any ? corner : API_Coord{0.0, 0.0};
}

void FillDetailDatabaseInfo(const char* id, const char* kindWord, API_DatabaseInfo* info) {
    *info = API_DatabaseInfo{};
    info->typeID = APIWind_DetailID;
    const std::string idText = id != nullptr ? id : "";
    const std::string name = idText + " " + (kindWord != nullptr ? kindWord : "");
    CopyUnits(GS::UniString(name.c_str()), info->name);
    CopyUnits(GS::UniString(idText.c_str()), info->ref);
}

bool DetailReferenceIs(const API_DatabaseInfo& info, const char* id) {
    API_DatabaseInfo wanted{};
    CopyUnits(GS::UniString(id != nullptr ? id : ""), wanted.ref);
    for (int i = 0; i < API_DatabaseNameLen; ++i) {
        if (info.ref[i] != wanted.ref[i])
            return false;
        if (wanted.ref[i] == 0)
            return true;
    }
    return false; // an unterminated reference is no match
}

bool FindDetailDrawing(const char* id, API_DatabaseInfo* info) {
    HostHandle ids;
    if (ACAPI_Database(FourCC("GDDI"), ids.Out()) != NoError || ids.Get() == nullptr)
        return false;
    for (int64_t i = 0; i < ids.Count<API_Guid>(); ++i) {
        API_DatabaseInfo candidate{};
        candidate.typeID = APIWind_DetailID;
        candidate.databaseUnId = ids.At<API_Guid>(i);
        if (ACAPI_Database(FourCC("GDBI"), &candidate) != NoError)
            continue;
        if (DetailReferenceIs(candidate, id)) {
            *info = candidate;
            return true;
        }
    }
    return false;
}

namespace {

// Opens a new detail drawing for the complex element; false, after telling
// the user, when the host refuses it.
bool NewDetailDrawing(const char* id, const char* kindWord, API_DatabaseInfo* drawing) {
    FillDetailDatabaseInfo(id, kindWord, drawing);
    if (ACAPI_Database(FourCC("NDAT"), drawing) != NoError) {
        ReportResAlert(130, CannotCreateDrawingText);
        return false;
    }
    return true;
}

} // namespace

GSErrCode CopyPiecesToDetailCommand(void* copyPiecesToDetailData) {
    auto& d = *static_cast<CopyPiecesToDetailData*>(copyPiecesToDetailData);
    for (int32_t i = 0; i < d.pieceCount; ++i) {
        HostElementRecord& record = d.records[static_cast<std::size_t>(i)];
        if (!Readable(record))
            continue;
        // The copy belongs to no group.
        record.header.groupGuid = APINULLGuid;
        MakeLinkedCopy(record, d.memos[static_cast<std::size_t>(i)], d.corner, d.drawing,
                       d.links[static_cast<std::size_t>(i)]);
    }
    return NoError;
}

bool CreateDetailDrawing(const char* id, const char* kindWord, const std::vector<API_Guid>& pieces,
                         const API_Coord& corner, const char* commandName8) {
    API_DatabaseInfo drawing{};
    if (!NewDetailDrawing(id, kindWord, &drawing))
        return false;
    CurrentWindowKeeper window;
    if (!window.Noted())
        return false;
    PieceTable table(pieces);
    if (window.SwitchTo(drawing) != NoError)
        return false;
    int32_t count = static_cast<int32_t>(pieces.size());
    std::vector<DetailCopyLink> links(pieces.size());
    CopyPiecesToDetailData data{count, links, table.records, corner, table.memos, drawing};
    const GS::UniString name(commandName8);
    return HostUndoableCommand(name.ToUStr(), &CopyPiecesToDetailCommand, &data) == NoError;
}

bool MatchDetailCopies(const char* id, const char* kindWord, const std::vector<API_Guid>& pieces,
                       const API_Coord& corner) {
    API_DatabaseInfo drawing{};
    if (!FindDetailDrawing(id, &drawing) && !NewDetailDrawing(id, kindWord, &drawing))
        return true;
    CurrentWindowKeeper window;
    if (!window.Noted())
        return false;
    PieceTable table(pieces);
    if (window.SwitchTo(drawing) != NoError)
        return false;
    bool listed = false;
    const std::vector<API_Guid> objects = ListCurrentObjects(&listed);
    if (!listed)
        return false;

    std::vector<API_Guid> copies;
    std::vector<std::optional<API_Guid>> copyLinks;
    for (const API_Guid& object : objects) {
        HostElementRecord record{};
        record.header.guid = object;
        if (HostGetElement(&record) != NoError || !IsPieceObject(record.object.libInd))
            continue;
        DetailCopyLink link;
        copies.push_back(object);
        copyLinks.push_back(ReadDetailCopyLink(object, &link)
                                ? std::optional<API_Guid>(link.pieceGuid)
                                : std::nullopt);
    }
    const DetailCopyPlan plan = PlanDetailCopies(pieces, copyLinks);

    HostElementRecord everything;
    HOST_ELEMENT_MASK_SETFULL(everything);
    // A piece that could not be read keeps its copy as it is and gets none.
    for (const DetailCopyUpdate& u : plan.updates) {
        if (!Readable(table.records[u.piece]))
            continue;
        HostElementRecord record = table.records[u.piece];
        record.header.guid = copies[u.copy];
        record.object.pos.x -= corner.x;
        record.object.pos.y -= corner.y;
        HostChangeElement(&record, &everything, &table.memos[u.piece], APIMemoMask_All, true);
    }
    for (std::size_t c : plan.deletes)
        HostDeleteElements(&copies[c], 1);
    std::vector<DetailCopyLink> links(pieces.size());
    for (std::size_t p : plan.creates)
        if (Readable(table.records[p]))
            MakeLinkedCopy(table.records[p], table.memos[p], corner, drawing, links[p]);
    return true;
}

} // namespace Complex
