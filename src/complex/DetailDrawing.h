// A complex element's detail drawing: a detail database named after the
// element's ID and kind word, holding a linked copy of each of its pieces with
// the pieces' common plan corner at the origin. All of these run on the host's
// thread; the window current on entry is current again on every way out.
#pragma once

#include "acapi/HostTypes.h"
#include "complex/DetailCopyLink.h"
#include "cutlist/IronArrayByProperty.h"
#include "host/HostHandle.h"

#include <cstdint>
#include <vector>

namespace Complex {

// The pieces of the groups in piece order (group by group, members in order).
std::vector<API_Guid> DetailPieceGuids(const Cutlist::IronGroups& groups);
// The smallest boundsMin x and y over every piece; (0, 0) without pieces.
API_Coord DetailPlanCorner(const Cutlist::IronGroups& groups);

// Clears *info and fills it to create a detail database: type 3, name "<id>
// <kindWord>", reference the ID, each cut to the host's 255 code units.
void FillDetailDatabaseInfo(const char* id, const char* kindWord, API_DatabaseInfo* info);
// Whether the reference equals the ID (as FillDetailDatabaseInfo makes it),
// code unit for code unit, case-sensitive.
bool DetailReferenceIs(const API_DatabaseInfo& info, const char* id);
// The first detail database, in the host's order, whose reference is the ID.
// False when none is or the host cannot list them.
bool FindDetailDrawing(const char* id, API_DatabaseInfo* info);

// On creation, inside the creation's undoable command, after the complex
// object: makes the drawing ('NDAT') and, in a nested undoable command named
// commandName8 (8-bit), a linked copy of each piece moved by -corner. True
// only when the drawing holds a linked copy of every piece and the window
// current before is current again; otherwise the failure is reported in words
// and the caller takes its step back.
bool CreateDetailDrawing(const char* id, const char* kindWord, const std::vector<API_Guid>& pieces,
                         const API_Coord& corner, const char* commandName8);

// The body of the copies' undoable command. Holds references to the caller's
// tables: n element records and memos of the pieces (all read before), the
// link table of n records, the corner and the drawing. Each memo is released
// as its copy is made. Answers 0, or the host's code of the first copy or
// record it refused.
struct CopyPiecesToDetailData {
    int32_t& pieceCount;
    std::vector<DetailCopyLink>& links;
    std::vector<HostElementRecord>& records;
    const API_Coord& corner;
    std::vector<HostMemo>& memos;
    const API_DatabaseInfo& drawing;
};
GSErrCode CopyPiecesToDetailCommand(void* copyPiecesToDetailData);

// On rewrite, inside the edit's undoable command: finds the ID's drawing by
// its reference (or makes one named "<id> <kindWord>"; when that fails it is
// reported and the copies are skipped), then changes every linked copy whose
// piece is among pieces in place, deletes those whose piece is not, and adds
// linked copies for the pieces without one. Lines, texts, other objects and
// copies without a record are left alone. Answers false, without a message,
// when anything could not be read whole (the drawings, the pieces, the
// drawing's objects and their records) or the host refused a change; the
// caller then reports it and takes its step back.
bool MatchDetailCopies(const char* id, const char* kindWord, const std::vector<API_Guid>& pieces,
                       const API_Coord& corner);

} // namespace Complex
