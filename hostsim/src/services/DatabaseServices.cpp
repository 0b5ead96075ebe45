// Databases: the floor plan and detail databases, the current one, the reset
// of its zoom, the model offset and an object's 3D box. A table of codes: a
// new code is one function and one line.
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"
#include "DatabaseIds.h"
#include "GS/CharCode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

namespace hostsim {

API_Guid DatabaseUnId(int32_t id) {
    API_Guid g{};
    // The id is the only varying part, held in time_low, and every other field is fixed, so each
    // id maps to exactly one identifier.
    g.time_low = static_cast<uint32_t>(id);
    g.time_mid = 0x4442; // "DB"
    g.time_hi_and_version = 0x4000;
    g.clock_seq_hi_and_reserved = 0x80;
    g.clock_seq_low = 0x02;
    const uint8_t node[6] = {0x48, 0x4F, 0x53, 0x54, 0x44, 0x42};
    std::copy(node, node + 6, g.node);
    return g;
}

bool DatabaseIdOf(const API_Guid& unId, int32_t* id) {
    // The identifier is rebuilt from its time_low and compared whole, so a difference in any fixed
    // field means it is not one the host gives. Whether the id exists is left to the caller.
    const API_Guid probe = DatabaseUnId(static_cast<int32_t>(unId.time_low));
    if (probe != unId)
        return false;
    *id = static_cast<int32_t>(unId.time_low);
    return true;
}

namespace {

// The database a record names: type 1 the floor plan, type 3 a detail
// database by its identifier. 0 when it names none the host gave.
int32_t NamedDatabase(HostInternals& in, const char* what, const API_DatabaseInfo& info) {
    // The floor plan is recognised by its type alone, and its identifier is not examined.
    if (info.typeID == APIWind_FloorPlanID)
        return kFloorPlanDatabaseId;
    int32_t id = 0;
    // A detail database needs the right type, a well-formed identifier and an existing database.
    // Each failure is reported as misuse and answered with 0.
    if (info.typeID != APIWind_DetailID || !DatabaseIdOf(info.databaseUnId, &id) ||
        in.project.FindDatabase(id) == nullptr) {
        in.Misuse(std::string(what) + ": no database of type " + std::to_string(info.typeID) +
                  " with identifier " + GuidToString(info.databaseUnId));
        return 0;
    }
    return id;
}

void FillInfo(const Project& p, int32_t id, API_DatabaseInfo* info) {
    // The record is zeroed first. An id with no detail database is described as the floor plan,
    // with an empty name and reference but the identifier built from that id.
    std::memset(info, 0, sizeof *info);
    info->databaseUnId = DatabaseUnId(id);
    const Database* d = p.FindDatabase(id);
    if (d == nullptr) {
        info->typeID = APIWind_FloorPlanID;
        return;
    }
    info->typeID = d->type;
    // Names are converted from UTF-8 to UTF-16 into fixed buffers of API_DatabaseNameLen code
    // units.
    U16ToBuffer(GS::ConvertFromUtf8(d->name), info->name, API_DatabaseNameLen);
    U16ToBuffer(GS::ConvertFromUtf8(d->ref), info->ref, API_DatabaseNameLen);
}

// A name or reference field: its terminator must lie inside it.
bool ReadName(HostInternals& in, const char* what, const char16_t* field, std::string* out) {
    const auto end = std::find(field, field + API_DatabaseNameLen, u'\0');
    if (end == field + API_DatabaseNameLen) {
        in.Misuse(std::string(what) + " is not terminated within its " +
                  std::to_string(API_DatabaseNameLen) + " code units");
        return false;
    }
    *out = GS::ConvertToUtf8(std::u16string(field, end));
    return true;
}

std::string DatabaseName(const Project& p, int32_t id) {
    const Database* d = p.FindDatabase(id);
    // Any id that is not a detail database is described as the floor plan.
    return d == nullptr ? "the floor plan" : "detail database " + std::to_string(id);
}

GSErrCode CurrentDatabase(HostInternals& in, void* par1, void*) {
    if (par1 == nullptr)
        return APIERR_BADPARS;
    FillInfo(in.project, in.project.currentDatabase, static_cast<API_DatabaseInfo*>(par1));
    return NoError;
}

GSErrCode NewDatabase(HostInternals& in, void* par1, void*) {
    auto* info = static_cast<API_DatabaseInfo*>(par1);
    if (info == nullptr)
        return APIERR_BADPARS;
    if (info->typeID != APIWind_DetailID) {
        in.Misuse("Database NDAT: a new database must be of type 3 (detail), not " +
                  std::to_string(info->typeID));
        return APIERR_BADPARS;
    }
    Database d;
    // Both fields are read before the project changes, so a bad name or reference leaves it as it
    // was.
    if (!ReadName(in, "Database NDAT: the name", info->name, &d.name) ||
        !ReadName(in, "Database NDAT: the reference", info->ref, &d.ref))
        return APIERR_BADPARS;
    // The new id is one past the highest detail id, and at least one past the floor plan's. With
    // details 3 and 7 present, the new one gets 8.
    d.id = kFloorPlanDatabaseId + 1;
    for (const auto& other : in.project.details)
        d.id = std::max(d.id, other.id + 1);
    in.project.details.push_back(d);
    info->databaseUnId = DatabaseUnId(d.id);
    in.journal.Log("detail database " + std::to_string(d.id) + " made: \"" + d.name +
                   "\", reference \"" + d.ref + "\"" + in.UndoMark());
    return NoError;
}

GSErrCode DetailDatabases(HostInternals& in, void* par1, void*) {
    auto* out = static_cast<GSHandle*>(par1);
    if (out == nullptr)
        return APIERR_BADPARS;
    const auto& details = in.project.details;
    // One identifier per detail database, in the order of details. With no details the handle has
    // zero size, and it is not tagged with a memo.
    GSHandle h =
        in.handles.New(static_cast<int64_t>(details.size() * sizeof(API_Guid)), "Database GDDI");
    if (h == nullptr)
        return APIERR_MEMFULL;
    for (std::size_t i = 0; i < details.size(); ++i) {
        const API_Guid g = DatabaseUnId(details[i].id);
        std::memcpy(*h + i * sizeof g, &g, sizeof g);
    }
    *out = h;
    return NoError;
}

GSErrCode DatabaseInfo(HostInternals& in, void* par1, void*) {
    auto* info = static_cast<API_DatabaseInfo*>(par1);
    if (info == nullptr)
        return APIERR_BADPARS;
    const int32_t id = NamedDatabase(in, "Database GDBI", *info);
    // NamedDatabase has already reported the misuse.
    if (id == 0)
        return APIERR_BADID;
    FillInfo(in.project, id, info);
    return NoError;
}

GSErrCode ResetZoom(HostInternals& in, void*, void*) {
    // operator[] creates an empty list for a database never zoomed. An empty list leaves the zoom
    // unchanged, but the reset is still logged.
    auto& before = in.views.zoomsBefore[in.project.currentDatabase];
    if (!before.empty()) {
        in.project.CurrentZoom() = before.front();
        before.clear();
    }
    in.journal.Log("zoom reset");
    return NoError;
}

GSErrCode ModelOffset(HostInternals& in, void* par1, void*) {
    if (par1 == nullptr)
        return APIERR_BADPARS;
    *static_cast<API_Coord*>(par1) = in.project.modelOffset;
    return NoError;
}

void Include(API_Box3D& box, double x, double y, double z) {
    box.xMin = std::min(box.xMin, x);
    box.yMin = std::min(box.yMin, y);
    box.zMin = std::min(box.zMin, z);
    box.xMax = std::max(box.xMax, x);
    box.yMax = std::max(box.yMax, y);
    box.zMax = std::max(box.zMax, z);
}

// An object's box: its own when the project gives one, else its placement
// point and the points of its symbol polyline ("symbPos", rows x, y, z).
GSErrCode ObjectBox(HostInternals& in, void* par1, void* par2) {
    auto* rec = static_cast<const HostElementRecord*>(par1);
    auto* box = static_cast<API_Box3D*>(par2);
    if (rec == nullptr || box == nullptr)
        return APIERR_BADPARS;
    // as_const selects the const Find, so looking the element up cannot change the project.
    const Element* e = std::as_const(in.project).Find(rec->header.guid);
    if (e == nullptr || e->type != API_ObjectID)
        return APIERR_BADID;
    // A box the project gives takes precedence over any box built from points.
    if (e->ownBox) {
        *box = *e->ownBox;
        return NoError;
    }
    // The box starts as the placement point, with the level as z. Each symbol row then widens it:
    // placement (1, 2) at level 0 with one row (3, -1, 4) gives x 1..3, y -1..2 and z 0..4.
    const double x = e->object.pos.x, y = e->object.pos.y, z = e->object.level;
    API_Box3D out{x, y, z, x, y, z};
    if (const Param* symbol = FindParam(e->params, "symbPos");
        symbol != nullptr && symbol->kind == ParamKind::Numbers && symbol->cols >= 3)
        for (int32_t r = 0; r < symbol->rows; ++r)
            Include(out, symbol->At(r, 0), symbol->At(r, 1), symbol->At(r, 2));
    *box = out;
    return NoError;
}

} // namespace

// On failure the current database is left as it was.
GSErrCode ChangeWindow(HostInternals& in, void* par1, void*) {
    if (par1 == nullptr)
        return APIERR_BADPARS;
    const int32_t id = NamedDatabase(in, "CHWD", *static_cast<const API_DatabaseInfo*>(par1));
    if (id == 0)
        return APIERR_BADID;
    in.project.currentDatabase = id;
    in.journal.Log("current database: " + DatabaseName(in.project, id));
    return NoError;
}

namespace {

const CodeTable& DatabaseCodes() {
    static const CodeTable codes = {
        {"GDAT", &CurrentDatabase}, {"NDAT", &NewDatabase},  {"CHWD", &ChangeWindow},
        {"GDDI", &DetailDatabases}, {"GDBI", &DatabaseInfo}, {"RZOM", &ResetZoom},
        {"GOFS", &ModelOffset},     {"CABO", &ObjectBox},
    };
    return codes;
}

GSErrCode DatabaseService(HostToken token, GSType code, void* par1, void* par2) {
    // The table is built once, on first use, and every code of the service is looked up in it.
    return DispatchCode<&HostNamedServices::Database>(DatabaseCodes(), token, code, par1, par2);
}

} // namespace

ServiceRows DatabaseServices() {
    return {
        Row<&HostNamedServices::Database, &DatabaseService>("Database", CodesOf(DatabaseCodes())),
    };
}

} // namespace hostsim
