// Databases: the model offset ('GOFS'), the current database ('GDAT') and an
// object's 3D box ('CABO');
// the stories ('GSTO' of the environment); element defaults and a library
// part's default parameters.
#include "../ParamRecords.h"
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"

#include <algorithm>
#include <cstring>

namespace hostsim {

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

GSErrCode CurrentDatabase(HostInternals& in, void* par1) {
    if (par1 == nullptr)
        return APIERR_BADPARS;
    API_DatabaseInfo info{};
    info.databaseId = in.project.currentDatabase;
    if (info.databaseId == kFloorPlanDatabaseId) {
        info.typeID = kFloorPlanDatabaseType;
    } else {
        const Database* db = in.project.FindDatabase(info.databaseId);
        if (db == nullptr)
            return APIERR_GENERAL;
        info.typeID = db->type;
    }
    *static_cast<API_DatabaseInfo*>(par1) = info;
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

// An object's box: its placement point and the points of its symbol
// polyline ("symbPos", rows x, y, z), when it has one.
GSErrCode ObjectBox(HostInternals& in, void* par1, void* par2) {
    auto* rec = static_cast<const HostElementRecord*>(par1);
    auto* box = static_cast<API_Box3D*>(par2);
    if (rec == nullptr || box == nullptr)
        return APIERR_BADPARS;
    const Element* e = in.project.Find(rec->header.guid);
    if (e == nullptr || e->type != API_ObjectID)
        return APIERR_BADID;
    const double x = e->object.pos.x, y = e->object.pos.y, z = e->object.level;
    API_Box3D out{x, y, z, x, y, z};
    if (const Param* symbol = FindParam(e->params, "symbPos");
        symbol != nullptr && symbol->kind == ParamKind::Numbers && symbol->cols >= 3)
        for (int32_t r = 0; r < symbol->rows; ++r)
            Include(out, symbol->At(r, 0), symbol->At(r, 1), symbol->At(r, 2));
    *box = out;
    return NoError;
}

GSErrCode ModelOffset(HostInternals& in, void* par1) {
    if (par1 == nullptr)
        return APIERR_BADPARS;
    *static_cast<API_Coord*>(par1) = in.project.modelOffset;
    return NoError;
}

GSErrCode DatabaseService(HostToken token, GSType code, void* par1, void* par2) {
    ServiceCall call("Database", token, code);
    if (!call.Ok())
        return call.Answer();
    HostInternals& in = call.In();
    return Guarded([&]() -> GSErrCode {
        if (code == FourCC("GOFS"))
            return ModelOffset(in, par1);
        if (code == FourCC("GDAT"))
            return CurrentDatabase(in, par1);
        if (code == FourCC("CABO"))
            return ObjectBox(in, par1, par2);
        in.journal.Log("Database: unknown code " + CodeName(code));
        return APIERR_BADID;
    });
}

const ElementDefault* FindDefault(const Project& p, API_ElemTypeID type, int32_t libInd) {
    for (const ElementDefault& d : p.defaults)
        if (d.type == type && d.libInd == libInd)
            return &d;
    return nullptr;
}

GSErrCode GetElementDefaults(HostToken token, HostElementRecord* elem, HostElementMemo* memo) {
    ServiceCall call("GetElementDefaults", token);
    if (!call.Ok())
        return call.Answer();
    if (elem == nullptr)
        return APIERR_BADPARS;
    HostInternals& in = call.In();
    return Guarded([&]() -> GSErrCode {
        const API_ElemTypeID type = elem->header.typeID;
        Element e;
        e.type = type;
        SetKindDefaults(e);
        e.story = in.project.currentStory;
        if (const ElementDefault* d = FindDefault(in.project, type, 0)) {
            e = d->element;
            e.type = type;
        }
        std::memset(elem, 0, sizeof *elem);
        elem->header.typeID = type;
        elem->header.layer = e.layer;
        elem->header.floorInd = e.story;
        elem->object = e.object;
        elem->wall = e.wall;
        elem->slab = e.slab;
        elem->roof = e.roof;
        elem->skylight = e.skylight;
        elem->beam = e.beam;
        elem->column = e.column;
        elem->detail = e.detail;
        if (memo != nullptr && type == API_ObjectID) {
            std::memset(memo, 0, sizeof *memo);
            const int id = in.handles.NewMemo("GetElementDefaults");
            memo->params = MakeParamsHandle(in, e.params, id);
            if (memo->params == nullptr)
                return APIERR_MEMFULL;
        }
        return NoError;
    });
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

} // namespace

void FillDatabaseServices(HostNamedServices& t) {
    t.Database = &DatabaseService;
    t.GetElementDefaults = &GetElementDefaults;
    t.GetLibraryPartParams = &GetLibraryPartParams;
}

} // namespace hostsim
