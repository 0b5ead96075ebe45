// The current view's Database codes ('GDAT', 'GDDI', 'GDBI', 'RZOM') and automation ('ZOOM',
// 'RBLD', 'SAVE'): the current database's info, the detail databases, the current view's zoom and
// pictures of it.
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"
#include "GS/CharCode.h"
#include "picture/PlanPicture.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace hostsim {

namespace {

// Long side of a saved picture in pixels.
constexpr int32_t kPictureSide = 450;

template <std::size_t N> void CopyU16(const std::string& utf8, char16_t (&field)[N]) {
    const std::u16string t = GS::ConvertFromUtf8(utf8);
    const std::size_t n = std::min(t.size(), N - 1);
    std::memcpy(field, t.data(), n * sizeof(char16_t));
    field[n] = 0;
}

// The current view: the floor plan or the detail database shown.
struct View {
    int32_t id = kFloorPlanDatabaseId;
    int32_t type = kFloorPlanDatabaseType;
    std::string name, ref;
    std::vector<Element>* elements = nullptr;
    Zoom* zoom = nullptr;
};

bool FindView(Project& p, int32_t id, View* v) {
    v->id = id;
    if (id == kFloorPlanDatabaseId) {
        v->type = kFloorPlanDatabaseType;
        v->elements = &p.elements;
        v->zoom = &p.zoom;
        return true;
    }
    Database* d = p.FindDatabase(id);
    if (d == nullptr)
        return false;
    v->type = d->type;
    v->name = d->name;
    v->ref = d->ref;
    v->elements = &d->elements;
    v->zoom = &d->zoom;
    return true;
}

void FillInfo(const View& v, API_DatabaseInfo* info) {
    info->typeID = v.type;
    info->databaseUnId.id = v.id;
    CopyU16(v.name, info->name);
    CopyU16(v.ref, info->ref);
}

std::string ZoomText(const Zoom& z) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "[%g, %g, %g, %g]", z.xMin, z.yMin, z.xMax, z.yMax);
    return buf;
}

GSErrCode DatabaseCall(HostInternals& in, GSType code, void* par1) {
    Project& p = in.project;
    View current;
    if (!FindView(p, p.currentDatabase, &current))
        return APIERR_GENERAL;
    if (code == FourCC("GDAT")) {
        if (par1 == nullptr)
            return APIERR_BADPARS;
        FillInfo(current, static_cast<API_DatabaseInfo*>(par1));
        return NoError;
    }
    if (code == FourCC("GDDI")) {
        auto* out = static_cast<GSHandle*>(par1);
        if (out == nullptr)
            return APIERR_BADPARS;
        GSHandle h = in.handles.New(
            static_cast<int64_t>(p.details.size() * sizeof(API_DatabaseUnId)), "Database GDDI");
        if (h == nullptr && !p.details.empty())
            return APIERR_MEMFULL;
        for (std::size_t i = 0; i < p.details.size(); ++i) {
            const API_DatabaseUnId id{p.details[i].id};
            std::memcpy(*h + i * sizeof id, &id, sizeof id);
        }
        *out = h;
        return NoError;
    }
    if (code == FourCC("GDBI")) {
        auto* info = static_cast<API_DatabaseInfo*>(par1);
        if (info == nullptr)
            return APIERR_BADPARS;
        View v;
        if (!FindView(p, info->databaseUnId.id, &v))
            return APIERR_BADID;
        FillInfo(v, info);
        return NoError;
    }
    if (code == FourCC("RZOM")) {
        if (par1 == nullptr)
            return APIERR_BADPARS;
        if (in.zoomHistory.empty()) {
            in.journal.Log("zoom reset: no earlier zoom, kept " + ZoomText(*current.zoom));
            return NoError;
        }
        *current.zoom = in.zoomHistory.back();
        in.zoomHistory.pop_back();
        in.journal.Log("zoom reset to " + ZoomText(*current.zoom));
        return NoError;
    }
    in.journal.Log("Database: unknown code " + CodeName(code));
    return APIERR_BADID;
}

// Everything in the view, or a unit box when it is empty.
Zoom FitZoom(const std::vector<Element>& elements) {
    Zoom z;
    bool any = false;
    auto add = [&](API_Coord c) {
        if (!any) {
            z = {c.x, c.y, c.x, c.y};
            any = true;
        }
        z.xMin = std::min(z.xMin, c.x);
        z.yMin = std::min(z.yMin, c.y);
        z.xMax = std::max(z.xMax, c.x);
        z.yMax = std::max(z.yMax, c.y);
    };
    for (const auto& e : elements) {
        if (e.HasPolygon())
            for (std::size_t i = 1; i < e.polygon.coords.size(); ++i)
                add(e.polygon.coords[i]);
        else if (e.type == API_ObjectID)
            add(e.object.pos);
    }
    if (!any || z.xMax - z.xMin <= 0 || z.yMax - z.yMin <= 0)
        z = {z.xMin - 0.5, z.yMin - 0.5, z.xMax + 0.5, z.yMax + 0.5};
    return z;
}

GSErrCode SavePicture(HostInternals& in, const View& view, const API_FileSavePars* file,
                      const API_SavePars_Picture* options) {
    if (file == nullptr || options == nullptr)
        return APIERR_BADPARS;
    if (file->fileTypeID != APIFType_JPEGFile) {
        in.Misuse("'SAVE' of file type " + std::to_string(file->fileTypeID) +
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
    const RgbPicture pic = DrawPlan(in.project, *view.elements, *view.zoom, kPictureSide);
    std::string error;
    if (!WriteJpegFile(path, pic, 90, &error)) {
        in.journal.Log("picture not saved: " + error);
        return APIERR_GENERAL;
    }
    in.pictures.push_back(path);
    in.journal.Log(
        "picture saved: " + path + " (" + std::to_string(pic.width) + " x " +
        std::to_string(pic.height) + ", colour depth " + std::to_string(options->colorDepth) +
        ", flags " + std::to_string(options->flags[0]) + " " + std::to_string(options->flags[1]) +
        " " + std::to_string(options->flags[2]) + ", view " + ZoomText(*view.zoom) + ")");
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

GSErrCode AutomateCall(HostInternals& in, GSType code, void* par1, void* par2) {
    Project& p = in.project;
    View current;
    if (!FindView(p, p.currentDatabase, &current))
        return APIERR_GENERAL;
    if (code == FourCC("ZOOM")) {
        Zoom z;
        if (par1 == nullptr) {
            z = FitZoom(*current.elements);
        } else {
            const auto* box = static_cast<const API_Box*>(par1);
            z = {box->xMin, box->yMin, box->xMax, box->yMax};
            if (!std::isfinite(z.xMin) || !std::isfinite(z.yMin) || !std::isfinite(z.xMax) ||
                !std::isfinite(z.yMax) || z.xMin > z.xMax || z.yMin > z.yMax) {
                in.journal.Log("zoom refused: " + ZoomText(z));
                return APIERR_BADPARS;
            }
            // A box of no width or height shows a metre around it.
            if (z.xMax - z.xMin <= 0 || z.yMax - z.yMin <= 0)
                z = {z.xMin - 0.5, z.yMin - 0.5, z.xMax + 0.5, z.yMax + 0.5};
        }
        in.zoomHistory.push_back(*current.zoom);
        *current.zoom = z;
        in.journal.Log("zoomed to " + ZoomText(z));
        return NoError;
    }
    if (code == FourCC("RBLD")) {
        in.journal.Log("view rebuilt");
        return NoError;
    }
    if (code == FourCC("SAVE"))
        return SavePicture(in, current, static_cast<const API_FileSavePars*>(par1),
                           static_cast<const API_SavePars_Picture*>(par2));
    in.journal.Log("Automate: unknown code " + CodeName(code));
    return APIERR_BADID;
}

GSErrCode AutomateService(HostToken token, GSType code, void* par1, void* par2) {
    ServiceCall call("Automate", token, code);
    if (!call.Ok())
        return call.Answer();
    return Guarded([&]() { return AutomateCall(call.In(), code, par1, par2); });
}

} // namespace

GSErrCode DatabaseViewCall(HostInternals& in, GSType code, void* par1) {
    return Guarded([&]() { return DatabaseCall(in, code, par1); });
}

// The Database slot itself is filled with the model-view services.
void FillDatabaseServices(HostNamedServices& t) {
    t.Automate = &AutomateService;
}

} // namespace hostsim
