/*
 * Builds a complex element's detail drawing and keeps it up to date. Creation opens a new detail
 * database, reads every piece's record and memo while the old window is still current, switches to
 * the drawing and copies each piece inside an undoable command, attaching a DetailCopyLink to each
 * copy. A rewrite finds the drawing by its reference and lists the piece objects in it with their
 * links. It then lets PlanDetailCopies decide the updates, deletes and new copies, and applies
 * them. In both paths the pieces must be read before the switch, and the window noted by
 * CurrentWindowKeeper is restored before success is answered.
 */
#include "complex/DetailDrawing.h"

#include "complex/CurrentWindow.h"
#include "complex/DetailCopyPlan.h"
#include "host/HostCalls.h"
#include "host/HostHandle.h"
#include "host/LibraryParts.h"
#include "host/ResourceStrings.h"

#include "GS/UniString.h"
#include "RebarionStrings.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace Complex {

namespace {

// STRS 130
constexpr int32_t CurrentDatabaseMissingText = Msg::kDatabaseMissing;
constexpr int32_t CannotCreateDrawingText = Msg::kDetailNotCreated;
constexpr int32_t CopyFailedText = Msg::kCreateFailed;
constexpr int32_t ElementReadFailedText = Msg::kElementUnreadable;

// The pieces' records and memos, read in the floor plan before the switch;
// whole when every piece was read. Memos still held when the table goes are
// given back.
struct PieceTable {
    // Indexed like the pieces vector: records[i] and memos[i] belong to pieces[i].
    std::vector<HostElementRecord> records;
    std::vector<HostMemo> memos;
    bool whole = true;

    explicit PieceTable(const std::vector<API_Guid>& pieces)
        : records(pieces.size()), memos(pieces.size()) {
        // A piece counts only when both its record and its memo read; reading stops at the first
        // failure, leaving later entries default.
        for (std::size_t i = 0; i < pieces.size() && whole; ++i) {
            whole = ReadElement(pieces[i], &records[i]) == NoError &&
                    HostGetElementMemo(&pieces[i], memos[i].Get(), APIMemoMask_All) == NoError;
        }
    }
    // Not copyable: the table owns its memos, which are given back when it goes.
    PieceTable(const PieceTable&) = delete;
    PieceTable& operator=(const PieceTable&) = delete;
};

// Cuts at 255 code units and writes the terminator.
void CopyUnits(const GS::UniString& text, char16_t (&target)[API_DatabaseNameLen]) {
    // A 300-unit text keeps 255 units and writes the terminator at index 255; a shorter text is
    // copied whole.
    const uint32_t n = std::min<uint32_t>(text.GetLength(), API_DatabaseNameLen - 1);
    std::memcpy(target, text.ToUStr(), n * sizeof(char16_t));
    target[n] = 0;
}

// Makes one copy in the current database from the piece's record (moved by
// -corner) and memo, releases the memo and attaches the copy's record.
// Answers the host's code of the copy or of its record.
GSErrCode MakeLinkedCopy(HostElementRecord& record, HostMemo& memo, const API_Coord& corner,
                         const API_DatabaseInfo& drawing, DetailCopyLink& link) {
    // The piece GUID is taken first, because creation writes the new copy's GUID into this same
    // header, where it is read back as copyGuid.
    link.pieceGuid = record.header.guid;
    // Shifting by -corner puts the common plan corner at the drawing's origin: a piece at (5.2,
    // 3.0) with corner (4.0, 1.0) lands at (1.2, 2.0). The caller's record itself is changed.
    record.object.pos.x -= corner.x;
    record.object.pos.y -= corner.y;
    const GSErrCode created = HostCreateElement(&record, memo.Get());
    // The memo is released whether or not creation succeeded, so the caller must not release it
    // again.
    memo.Release();
    if (created != NoError)
        return created;
    link.copyGuid = record.header.guid;
    link.detailDatabaseId = drawing.databaseUnId;
    return AttachDetailCopyLink(link.copyGuid, link);
}

// Whether the library part is one of the pieces; false when it could not be
// read (*read false).
bool IsPieceObject(int32_t libInd, bool* read) {
    HostLibPartRecord part{};
    part.index = libInd;
    *read = HostGetLibraryPart(&part) == NoError;
    if (!*read)
        return false;
    // Only the first 38 characters of each unique ID are compared, so parts that differ only after
    // them count as the same piece kind.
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
    if (!*ok || list.Get() == nullptr)
        return guids;
    // The list is sized once: a size asked again could answer less.
    const int64_t count = list.Count<API_Guid>();
    // A negative count means the list could not be sized, which fails the listing instead of
    // answering an empty one.
    if (count < 0) {
        *ok = false;
        return guids;
    }
    for (int64_t i = 0; i < count; ++i)
        guids.push_back(list.At<API_Guid>(i));
    return guids;
}

} // namespace

// Two groups of two members give g0m0, g0m1, g1m0, g1m1, the piece order whose indices
// PlanDetailCopies works with.
std::vector<API_Guid> DetailPieceGuids(const Cutlist::IronGroups& groups) {
    std::vector<API_Guid> guids;
    for (uint32_t g = 0; g < groups.GetItemCount(); ++g)
        for (uint32_t m = 0; m < groups[g]->members.GetItemCount(); ++m)
            guids.push_back(groups[g]->members[m]->guid);
    return guids;
}

API_Coord DetailPlanCorner(const Cutlist::IronGroups& groups) {
    // Starting from infinity lets the first piece set both coordinates. The x and y minima may
    // come from different pieces: bounds (3,7) and (5,2) give corner (3,2).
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
    // Without pieces the infinities would remain, so (0, 0) is answered instead.
    return any ? corner : API_Coord{0.0, 0.0};
}

void FillDetailDatabaseInfo(const char* id, const char* kindWord, API_DatabaseInfo* info) {
    *info = API_DatabaseInfo{};
    info->typeID = APIWind_DetailID;
    // A null id or kindWord counts as empty. For example, id "C12" and kind word "K" give the name
    // "C12 K" and the reference "C12".
    const std::string idText = id != nullptr ? id : "";
    const std::string name = idText + " " + (kindWord != nullptr ? kindWord : "");
    CopyUnits(GS::UniString(name.c_str()), info->name);
    CopyUnits(GS::UniString(idText.c_str()), info->ref);
}

bool DetailReferenceIs(const API_DatabaseInfo& info, const char* id) {
    API_DatabaseInfo wanted{};
    // The ID is cut exactly as FillDetailDatabaseInfo cuts it, so an ID longer than 255 units
    // still matches its own drawing.
    CopyUnits(GS::UniString(id != nullptr ? id : ""), wanted.ref);
    // The comparison runs up to and including the wanted terminator, so "C1" does not match the
    // reference "C12": at index 2, '2' differs from 0.
    for (int i = 0; i < API_DatabaseNameLen; ++i) {
        if (info.ref[i] != wanted.ref[i])
            return false;
        if (wanted.ref[i] == 0)
            return true;
    }
    return false; // an unterminated reference is no match
}

namespace {

enum class Lookup { Found, Absent, Failed };

// Every detail database is looked at: one that cannot be read might be the
// ID's, so the look-up then fails as a whole.
Lookup LookUpDetailDrawing(const char* id, API_DatabaseInfo* info) {
    HostHandle ids;
    // The answered handle is read as a list of the detail databases' GUIDs. A refused call fails
    // the look-up, so MatchDetailCopies makes no second drawing.
    if (ACAPI_Database(FourCC("GDDI"), ids.Out()) != NoError)
        return Lookup::Failed;
    // No handle at all is read as there being no detail databases.
    if (ids.Get() == nullptr)
        return Lookup::Absent;
    // The list is sized once: a size asked again could answer less.
    const int64_t count = ids.Count<API_Guid>();
    if (count < 0)
        return Lookup::Failed;
    for (int64_t i = 0; i < count; ++i) {
        API_DatabaseInfo candidate{};
        // The type and database GUID are set before the host is asked to fill in the rest of the
        // candidate, including its reference.
        candidate.typeID = APIWind_DetailID;
        candidate.databaseUnId = ids.At<API_Guid>(i);
        if (ACAPI_Database(FourCC("GDBI"), &candidate) != NoError)
            return Lookup::Failed;
        // The first match in the host's order wins, and later drawings with the same reference are
        // never looked at.
        if (DetailReferenceIs(candidate, id)) {
            *info = candidate;
            return Lookup::Found;
        }
    }
    return Lookup::Absent;
}

} // namespace

bool FindDetailDrawing(const char* id, API_DatabaseInfo* info) {
    // Absent and Failed both answer false, so callers of this cannot tell them apart;
    // MatchDetailCopies calls LookUpDetailDrawing directly to keep them separate.
    return LookUpDetailDrawing(id, info) == Lookup::Found;
}

namespace {

// Opens a new detail drawing for the complex element; false, after telling
// the user, when the host refuses it.
bool NewDetailDrawing(const char* id, const char* kindWord, API_DatabaseInfo* drawing) {
    FillDetailDatabaseInfo(id, kindWord, drawing);
    if (ACAPI_Database(FourCC("NDAT"), drawing) != NoError) {
        // The user is told here, so callers return false without a second message.
        ReportResAlert(130, CannotCreateDrawingText);
        return false;
    }
    return true;
}

} // namespace

GSErrCode CopyPiecesToDetailCommand(void* copyPiecesToDetailData) {
    // The pointer must be a CopyPiecesToDetailData; CreateDetailDrawing passes one through
    // HostUndoableCommand.
    auto& d = *static_cast<CopyPiecesToDetailData*>(copyPiecesToDetailData);
    // Stops at the first refusal. Memos of pieces not yet reached are not released here and stay
    // with the caller's PieceTable.
    for (int32_t i = 0; i < d.pieceCount; ++i) {
        HostElementRecord& record = d.records[static_cast<std::size_t>(i)];
        // The copy belongs to no group.
        record.header.groupGuid = APINULLGuid;
        const GSErrCode made =
            MakeLinkedCopy(record, d.memos[static_cast<std::size_t>(i)], d.corner, d.drawing,
                           d.links[static_cast<std::size_t>(i)]);
        if (made != NoError)
            return made;
    }
    return NoError;
}

bool CreateDetailDrawing(const char* id, const char* kindWord, const std::vector<API_Guid>& pieces,
                         const API_Coord& corner, const char* commandName8) {
    API_DatabaseInfo drawing{};
    if (!NewDetailDrawing(id, kindWord, &drawing))
        return false;
    // Noted before the pieces are read and before the switch, so Restore can return to the window
    // current on entry.
    CurrentWindowKeeper window;
    if (!window.Noted()) {
        ReportResAlert(130, CurrentDatabaseMissingText);
        return false;
    }
    // The piece GUIDs are elements of the current window, so they are read here, before SwitchTo
    // makes the drawing current.
    PieceTable table(pieces);
    if (!table.whole) {
        ReportResAlert(130, ElementReadFailedText);
        return false;
    }
    if (window.SwitchTo(drawing) != NoError) {
        ReportResAlert(130, CannotCreateDrawingText);
        return false;
    }
    // The data holds pieceCount by reference, so it needs a named variable that lives through the
    // command.
    int32_t count = static_cast<int32_t>(pieces.size());
    std::vector<DetailCopyLink> links(pieces.size());
    // The members follow the struct's field order: count, links, records, corner, memos, drawing.
    CopyPiecesToDetailData data{count, links, table.records, corner, table.memos, drawing};
    const GS::UniString name(commandName8);
    if (HostUndoableCommand(name.ToUStr(), &CopyPiecesToDetailCommand, &data) != NoError) {
        ReportResAlert(130, CopyFailedText);
        return false;
    }
    // What comes next (the cutting list) must not land in the drawing.
    if (window.Restore() != NoError) {
        ReportResAlert(130, CurrentDatabaseMissingText);
        return false;
    }
    return true;
}

bool MatchDetailCopies(const char* id, const char* kindWord, const std::vector<API_Guid>& pieces,
                       const API_Coord& corner) {
    API_DatabaseInfo drawing{};
    switch (LookUpDetailDrawing(id, &drawing)) {
    case Lookup::Failed:
        return false; // a second drawing of the same name would follow
    case Lookup::Absent:
        // When the new drawing cannot be made, the user has already been told, and true lets the
        // rewrite go on without copies.
        if (!NewDetailDrawing(id, kindWord, &drawing))
            return true;
        break;
    case Lookup::Found:
        break;
    }
    CurrentWindowKeeper window;
    if (!window.Noted())
        return false;
    PieceTable table(pieces);
    // As in creation, the pieces are read before the switch; after it the listing below sees only
    // the drawing's objects.
    if (!table.whole || window.SwitchTo(drawing) != NoError)
        return false;
    bool listed = false;
    const std::vector<API_Guid> objects = ListCurrentObjects(&listed);
    if (!listed)
        return false;

    // Copies are matched only from what was read whole.
    std::vector<API_Guid> copies;
    std::vector<std::optional<API_Guid>> copyLinks;
    for (const API_Guid& object : objects) {
        HostElementRecord record;
        // One unreadable object fails the whole match, so the plan is never built from a partial
        // list.
        if (ReadElement(object, &record) != NoError)
            return false;
        bool partRead = false;
        const bool piece = IsPieceObject(record.object.libInd, &partRead);
        if (!partRead)
            return false;
        // Lines, texts and other library parts are skipped and kept as they are.
        if (!piece)
            continue;
        DetailCopyLink link;
        const DetailCopyLinkRead read = ReadDetailCopyLink(object, &link);
        if (read == DetailCopyLinkRead::Failed)
            return false;
        copies.push_back(object);
        // A copy whose record is missing or too short gets no link, so PlanDetailCopies neither
        // updates nor deletes it.
        copyLinks.push_back(read == DetailCopyLinkRead::Whole
                                ? std::optional<API_Guid>(link.pieceGuid)
                                : std::nullopt);
    }
    const DetailCopyPlan plan = PlanDetailCopies(pieces, copyLinks);

    HostElementRecord everything;
    // With the full mask, every field of the copy is overwritten from the piece's record.
    HOST_ELEMENT_MASK_SETFULL(everything);
    for (const DetailCopyUpdate& u : plan.updates) {
        // This is a copy, so the table keeps the piece's own GUID and position.
        HostElementRecord record = table.records[u.piece];
        // The found copy's GUID makes the host change that copy rather than the piece.
        record.header.guid = copies[u.copy];
        record.object.pos.x -= corner.x;
        record.object.pos.y -= corner.y;
        if (HostChangeElement(&record, &everything, table.memos[u.piece].Get(), APIMemoMask_All) !=
            NoError)
            return false;
    }
    // Copies are deleted one at a time and the loop stops at the first refusal; the caller then
    // takes its step back.
    for (std::size_t c : plan.deletes)
        if (HostDeleteElements(&copies[c], 1) != NoError)
            return false;
    // Indexed by piece; only the entries of created pieces are filled.
    std::vector<DetailCopyLink> links(pieces.size());
    for (std::size_t p : plan.creates)
        if (MakeLinkedCopy(table.records[p], table.memos[p], corner, drawing, links[p]) != NoError)
            return false;
    return window.Restore() == NoError;
}

} // namespace Complex
