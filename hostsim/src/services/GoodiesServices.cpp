// Goodies: element type by GUID ('NTOE'), parameter-script runs ('RPAS') and
// a skylight's hole ('GSHP').
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"
#include "Geometry/Polygon2DData.h"
#include "hostsim/ParamScripts.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace hostsim {

namespace {

// Runs the parameter script of the object's library part on the element's live parameters and
// journals the run. The script's answer is both stored in the run record and returned.
GSErrCode RunScript(HostInternals& in, HostElementRecord* rec, const int32_t* flags) {
    if (rec == nullptr)
        return APIERR_BADPARS;
    Element* e = in.project.Find(rec->header.guid);
    if (e == nullptr)
        return APIERR_BADID;
    // Only objects have a library part to run. Any other element type gives APIERR_BADID, as do a
    // missing element and an unknown part index.
    if (e->type != API_ObjectID)
        return APIERR_BADID;
    const LibPart* part = in.project.FindPartByIndex(e->object.libInd);
    if (part == nullptr)
        return APIERR_BADID;
    ScriptRunRecord run;
    run.guid = e->guid;
    run.part = part->name;
    run.script = part->script;
    // A null flags pointer counts as 0.
    run.flags = flags ? *flags : 0;
    run.inCommand = in.InCommand();
    // The copy taken before the run lets the check below see whether the script altered anything.
    const ParamList before = e->params;
    // A part with no script is not run and answers NoError.
    run.answer = part->script.empty() ? NoError : RunParamScript(part->script, *e);
    in.journal.scriptRuns.push_back(run);
    in.journal.Log("parameter script " + (part->script.empty() ? "(none)" : part->script) + " on " +
                   in.Label(e->guid) + " answered " + CodeText(run.answer));
    // A ScriptRun change is recorded only when a parameter actually differs afterwards. A run that
    // leaves every value as it was adds no change.
    if (!(before == e->params))
        in.RecordChange(ChangeKind::ScriptRun, *e);
    return run.answer;
}

GSErrCode ElementType(HostInternals& in, HostElementRecord* rec) {
    if (rec == nullptr)
        return APIERR_BADPARS;
    // Goes through the const Find so the lookup cannot alter the project. Only the header's typeID
    // is written back.
    const Element* e = std::as_const(in.project).Find(rec->header.guid);
    if (e == nullptr)
        return APIERR_BADID;
    rec->header.typeID = e->type;
    return NoError;
}

// 'GSHP': the skylight's hole, its memo polygon in plan, as kit polygon data.
GSErrCode SkylightHole(HostInternals& in, const API_Guid* guid, Geometry::Polygon2DData* data) {
    if (guid == nullptr || data == nullptr)
        return APIERR_BADPARS;
    const Element* e = std::as_const(in.project).Find(*guid);
    if (e == nullptr || e->type != API_SkylightID)
        return APIERR_BADID;
    // Handles already present are only reported as misuse. The call goes on, and the memset below
    // overwrites those fields.
    if (data->vertices != nullptr || data->arcs != nullptr || data->contourEnds != nullptr)
        in.Misuse("Goodies 'GSHP': polygon data holds handles on entry");
    const PlanPolygon& p = e->polygon;
    // The polygon's arrays are 1-based, with slot 0 unused. Two arcs become a vector of 3 with
    // arcs[1] and arcs[2] filled. No arcs gives an empty vector and no arc handle at all.
    std::vector<PolyArcRec> arcs(p.arcs.size() + (p.arcs.empty() ? 0 : 1));
    for (std::size_t i = 0; i < p.arcs.size(); ++i)
        arcs[i + 1] = {p.arcs[i].begIndex, p.arcs[i].endIndex, p.arcs[i].arcAngle};
    auto make = [&](const void* bytes, std::size_t size, const char* what) {
        GSHandle h = in.handles.New(static_cast<int64_t>(size), what);
        // A zero-sized request still yields a handle, but nothing is copied into it.
        if (h != nullptr && size > 0)
            std::memcpy(*h, bytes, size);
        return h;
    };
    GSHandle v = make(p.coords.data(), p.coords.size() * sizeof(API_Coord), "GSHP vertices");
    GSHandle c =
        make(p.contourEnds.data(), p.contourEnds.size() * sizeof(int32_t), "GSHP contour ends");
    GSHandle a =
        arcs.empty() ? nullptr : make(arcs.data(), arcs.size() * sizeof(PolyArcRec), "GSHP arcs");
    // If any needed handle is missing, every handle already made is disposed, so nothing is handed
    // out half built. A null arc handle counts as a failure only when there were arcs.
    if (v == nullptr || c == nullptr || (!arcs.empty() && a == nullptr)) {
        for (GSHandle h : {v, c, a})
            if (h != nullptr)
                in.handles.Dispose(h);
        return APIERR_MEMFULL;
    }
    std::memset(data, 0, sizeof *data);
    data->vertices = v;
    // The counts leave out the unused slot 0: five coords mean four vertices.
    data->nVertices = static_cast<int32_t>(p.coords.size()) - 1;
    data->contourEnds = c;
    data->nContours = static_cast<int32_t>(p.contourEnds.size()) - 1;
    data->arcs = a;
    data->nArcs = static_cast<int32_t>(p.arcs.size());
    // The box starts at the first real vertex, coords[1], or at zero when there is none. The loop
    // then widens it over vertex 1 onward.
    Geometry::Box2DData box{
        p.coords.size() > 1 ? p.coords[1].x : 0.0, p.coords.size() > 1 ? p.coords[1].y : 0.0,
        p.coords.size() > 1 ? p.coords[1].x : 0.0, p.coords.size() > 1 ? p.coords[1].y : 0.0};
    for (std::size_t i = 1; i < p.coords.size(); ++i) {
        box.xMin = std::fmin(box.xMin, p.coords[i].x);
        box.yMin = std::fmin(box.yMin, p.coords[i].y);
        box.xMax = std::fmax(box.xMax, p.coords[i].x);
        box.yMax = std::fmax(box.yMax, p.coords[i].y);
    }
    data->boundBox = box;
    // Only the bounding box is flagged as valid.
    data->status = Geometry::Polygon2DData_BoundBoxValid;
    in.journal.Log("skylight hole of " + in.Label(e->guid) + " handed out");
    return NoError;
}

const CodeTable& GoodiesCodes() {
    static const CodeTable codes = {
        {"NTOE", [](HostInternals& in, void* p,
                    void*) { return ElementType(in, static_cast<HostElementRecord*>(p)); }},
        {"RPAS",
         [](HostInternals& in, void* p1, void* p2) {
             return RunScript(in, static_cast<HostElementRecord*>(p1),
                              static_cast<const int32_t*>(p2));
         }},
        {"GSHP",
         [](HostInternals& in, void* p1, void* p2) {
             return SkylightHole(in, static_cast<const API_Guid*>(p1),
                                 static_cast<Geometry::Polygon2DData*>(p2));
         }},
    };
    return codes;
}

GSErrCode Goodies(HostToken token, GSType code, void* par1, void* par2) {
    return DispatchCode<&HostNamedServices::Goodies>(GoodiesCodes(), token, code, par1, par2);
}

} // namespace

// Reruns an object's parameter script in place. It journals no script run and records no change,
// and it logs only a non-NoError answer. Non-objects and parts without a script are left alone.
void ReevaluateObject(HostInternals& in, Element& e) {
    if (e.type != API_ObjectID)
        return;
    const LibPart* part = in.project.FindPartByIndex(e.object.libInd);
    if (part == nullptr || part->script.empty())
        return;
    const GSErrCode answer = RunParamScript(part->script, e);
    if (answer != NoError)
        in.journal.Log("re-evaluation: parameter script " + part->script + " on " +
                       in.Label(e.guid) + " answered " + CodeText(answer));
}

ServiceRows GoodiesServices() {
    return {
        Row<&HostNamedServices::Goodies, &Goodies>("Goodies", CodesOf(GoodiesCodes())),
    };
}

} // namespace hostsim
