// Databases and automation: the floor plan and detail databases, the current
// one, its zoom, the model offset, an object's 3D box; zoom, rebuild and JPEG
// pictures of the current view; the stories ('GSTO' of the environment) and a
// library part's default parameters. Each family is a table of codes: a new
// code is one function and one line.
#include "../ParamRecords.h"
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"
#include "DatabaseCodes.h"
#include "GS/CharCode.h"
#include "picture/PlanPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace hostsim {

API_Guid DatabaseUnId(int32_t id) {
    API_Guid g{};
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
    const API_Guid probe = DatabaseUnId(static_cast<int32_t>(unId.time_low));
    if (probe != unId)
        return false;
    *id = static_cast<int32_t>(unId.time_low);
    return true;
}

GSErrCode DispatchCode(const std::vector<CodeEntry>& table, const char* service, HostToken token,
                       GSType code, void* par1, void* par2) {
    ServiceCall call(service, token, code);
    if (!call.Ok())
        return call.Answer();
    HostInternals& in = call.In();
    for (const auto& entry : table)
        if (CodeName(code) == entry.code)
            return Guarded([&]() { return entry.run(in, par1, par2); });
    in.journal.Log(std::string(service) + ": unknown code " + CodeName(code));
    return APIERR_BADID;
}

GSErrCode StoryInfo(HostInternals& in, void* par1) {
    if (par1 == nullptr)
        return APIERR_BADPARS;
    const auto& stories = in.project.stories;
    if (stories.empty())
        return APIERR_GENERAL;
    API_StoryInfo info{};
    info.firstStory = stories.front().index;
    info.lastStory = stories.front().index;
    for (const Story& s : stories) {
        info.firstStory = std::min(info.firstStory, s.index);
        info.lastStory = std::max(info.lastStory, s.index);
    }
    info.actStory = in.project.currentStory;
    *static_cast<API_StoryInfo*>(par1) = info;
    return NoError;
}

namespace {

// The database a record names: type 1 the floor plan, type 3 a detail
// database by its identifier. 0 when it names none the host gave.
int32_t NamedDatabase(HostInternals& in, const char* what, const API_DatabaseInfo& info) {
    if (info.typeID == APIWind_FloorPlanID)
        return kFloorPlanDatabaseId;
    int32_t id = 0;
    if (info.typeID != APIWind_DetailID || !DatabaseIdOf(info.databaseUnId, &id) ||
        in.project.FindDatabase(id) == nullptr) {
        in.Misuse(std::string(what) + ": no database of type " + std::to_string(info.typeID) +
                  " with identifier " + GuidToString(info.databaseUnId));
        return 0;
    }
    return id;
}

void FillInfo(const Project& p, int32_t id, API_DatabaseInfo* info) {
    std::memset(info, 0, sizeof *info);
    info->databaseUnId = DatabaseUnId(id);
    const Database* d = p.FindDatabase(id);
    if (d == nullptr) {
        info->typeID = APIWind_FloorPlanID;
        return;
    }
    info->typeID = d->type;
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
    if (!ReadName(in, "Database NDAT: the name", info->name, &d.name) ||
        !ReadName(in, "Database NDAT: the reference", info->ref, &d.ref))
        return APIERR_BADPARS;
    d.id = kFloorPlanDatabaseId + 1;
    for (const auto& other : in.project.details)
        d.id = std::max(d.id, other.id + 1);
    in.project.details.push_back(d);
    info->databaseUnId = DatabaseUnId(d.id);
    in.journal.Log("detail database " + std::to_string(d.id) + " made: \"" + d.name +
                   "\", reference \"" + d.ref + "\"" + in.UndoMark());
    return NoError;
}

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

GSErrCode DetailDatabases(HostInternals& in, void* par1, void*) {
    auto* out = static_cast<GSHandle*>(par1);
    if (out == nullptr)
        return APIERR_BADPARS;
    const auto& details = in.project.details;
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
    if (id == 0)
        return APIERR_BADID;
    FillInfo(in.project, id, info);
    return NoError;
}

GSErrCode ResetZoom(HostInternals& in, void*, void*) {
    auto& before = in.zoomsBefore[in.project.currentDatabase];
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

GSErrCode ZoomTo(HostInternals& in, void* par1, void*) {
    const auto* box = static_cast<const API_Box*>(par1);
    if (box == nullptr)
        return APIERR_BADPARS;
    const double v[] = {box->xMin, box->yMin, box->xMax, box->yMax};
    if (!std::all_of(v, v + 4, [](double d) { return std::isfinite(d); }) ||
        !(box->xMin < box->xMax) || !(box->yMin < box->yMax)) {
        in.Misuse("Automate ZOOM: the box " + FormatNumber(box->xMin, 3) + " " +
                  FormatNumber(box->yMin, 3) + " " + FormatNumber(box->xMax, 3) + " " +
                  FormatNumber(box->yMax, 3) + " is empty or not finite");
        return APIERR_BADPARS;
    }
    in.zoomsBefore[in.project.currentDatabase].push_back(in.project.CurrentZoom());
    in.project.CurrentZoom() = {box->xMin, box->yMin, box->xMax, box->yMax};
    in.journal.Log("zoom " + FormatNumber(box->xMin, 3) + " " + FormatNumber(box->yMin, 3) + " " +
                   FormatNumber(box->xMax, 3) + " " + FormatNumber(box->yMax, 3));
    return NoError;
}

GSErrCode Rebuild(HostInternals& in, void*, void*) {
    in.journal.Log("view rebuilt");
    return NoError;
}

// Long side of a saved picture in pixels.
constexpr int32_t kPictureSide = 450;

std::string ZoomText(const Zoom& z) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "[%g, %g, %g, %g]", z.xMin, z.yMin, z.xMax, z.yMax);
    return buf;
}

// A JPEG plan drawing of the current database's elements in its zoom; the
// runner may keep a numbered copy of each.
GSErrCode SavePicture(HostInternals& in, void* par1, void* par2) {
    const auto* file = static_cast<const API_FileSavePars*>(par1);
    const auto* options = static_cast<const API_SavePars_Picture*>(par2);
    if (file == nullptr || options == nullptr)
        return APIERR_BADPARS;
    if (file->fileTypeID != APIFType_JPEGFile) {
        in.Misuse("Automate SAVE of file type " + std::to_string(file->fileTypeID) +
                  ": the stand-in writes pictures of type 25 (JPEG) only");
        return APIERR_BADPARS;
    }
    const std::string path = CFromBuffer(file->path, sizeof file->path);
    std::error_code ec;
    if (path.empty() ||
        !std::filesystem::is_directory(std::filesystem::path(path).parent_path(), ec)) {
        in.journal.Log("picture not saved: no folder for \"" + path + "\"");
        return APIERR_GENERAL;
    }
    const Zoom& zoom = in.project.CurrentZoom();
    const RgbPicture pic = DrawPlan(in.project, in.project.CurrentElements(), zoom, kPictureSide);
    std::string error;
    if (!WriteJpegFile(path, pic, 90, &error)) {
        in.journal.Log("picture not saved: " + error);
        return APIERR_GENERAL;
    }
    in.pictures.push_back(path);
    in.journal.Log("picture saved: " + path + " (" + std::to_string(pic.width) + " x " +
                   std::to_string(pic.height) + ", colour depth " +
                   std::to_string(options->colorDepth) + ", flags " +
                   std::to_string(options->flag1) + " " + std::to_string(options->flag2) + " " +
                   std::to_string(options->flag3) + ", view " + ZoomText(zoom) + ")");
    if (!in.pictureCopyFolder.empty()) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%03zu-", in.pictures.size());
        const auto copy = std::filesystem::path(in.pictureCopyFolder) /
                          (prefix + std::filesystem::path(path).filename().string());
        std::filesystem::create_directories(in.pictureCopyFolder, ec);
        std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing,
                                   ec);
        if (ec)
            in.journal.Log("picture not copied to " + copy.string() + ": " + ec.message());
    }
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
    const Element* e = in.project.Find(rec->header.guid);
    if (e == nullptr || e->type != API_ObjectID)
        return APIERR_BADID;
    if (e->ownBox) {
        *box = *e->ownBox;
        return NoError;
    }
    const double x = e->object.pos.x, y = e->object.pos.y, z = e->object.level;
    API_Box3D out{x, y, z, x, y, z};
    if (const Param* symbol = FindParam(e->params, "symbPos");
        symbol != nullptr && symbol->kind == ParamKind::Numbers && symbol->cols >= 3)
        for (int32_t r = 0; r < symbol->rows; ++r)
            Include(out, symbol->At(r, 0), symbol->At(r, 1), symbol->At(r, 2));
    *box = out;
    return NoError;
}

GSErrCode GetLibraryPartParams(HostToken token, int32_t libInd, GSHandle* params) {
    ServiceCall call("GetLibraryPartParams", token);
    if (!call.Ok())
        return call.Answer();
    if (params == nullptr)
        return APIERR_BADPARS;
    HostInternals& in = call.In();
    return Guarded([&]() -> GSErrCode {
        const LibPart* part = in.project.FindPartByIndex(libInd);
        if (part == nullptr || !in.project.IsAvailable(*part))
            return APIERR_BADID;
        const int id = in.handles.NewMemo("GetLibraryPartParams " + part->name);
        *params = MakeParamsHandle(in, part->defaults, id);
        return *params != nullptr ? NoError : APIERR_MEMFULL;
    });
}

GSErrCode DatabaseService(HostToken token, GSType code, void* par1, void* par2) {
    return DispatchCode(DatabaseCodes(), "Database", token, code, par1, par2);
}

GSErrCode AutomateService(HostToken token, GSType code, void* par1, void* par2) {
    return DispatchCode(AutomateCodes(), "Automate", token, code, par1, par2);
}

} // namespace

const std::vector<CodeEntry>& DatabaseCodes() {
    static const std::vector<CodeEntry> codes = {
        {"GDAT", &CurrentDatabase}, {"NDAT", &NewDatabase},  {"CHWD", &ChangeWindow},
        {"GDDI", &DetailDatabases}, {"GDBI", &DatabaseInfo}, {"RZOM", &ResetZoom},
        {"GOFS", &ModelOffset},     {"CABO", &ObjectBox},
    };
    return codes;
}

const std::vector<CodeEntry>& AutomateCodes() {
    static const std::vector<CodeEntry> codes = {
        {"ZOOM", &ZoomTo},
        {"RBLD", &Rebuild},
        {"SAVE", &SavePicture},
        {"CHWD", &ChangeWindow},
    };
    return codes;
}

void FillDatabaseServices(HostNamedServices& t) {
    t.Database = &DatabaseService;
    t.Automate = &AutomateService;
    t.GetLibraryPartParams = &GetLibraryPartParams;
}

} // namespace hostsim
