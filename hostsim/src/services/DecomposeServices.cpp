// What reinforcement generation asks of the host beyond plain elements: the
// element decomposer of multi-plane roofs, element plan outlines, skylight
// holes ('GSHP'), the tool settings dialog ('SETD') and element highlight
// ('HGEL').
#include "../MemoPolygon.h"
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"
#include "Geometry/Polygon2DData.h"

#include <cmath>
#include <cstring>

namespace hostsim {

namespace {

// A plane of a multi-plane roof as a single-plane roof of its own.
HostElementRecord PlaneRecord(const Element& roof, const RoofPlane& plane) {
    HostElementRecord rec;
    std::memset(&rec, 0, sizeof rec);
    rec.header.typeID = API_RoofID;
    rec.header.guid = roof.guid;
    rec.header.layer = roof.layer;
    rec.header.floorInd = roof.story;
    rec.roof = plane.plane;
    rec.roof.roofClass = API_PlaneRoofID;
    rec.roof.poly.nCoords = static_cast<int32_t>(plane.outline.coords.size()) - 1;
    rec.roof.poly.nSubPolys = static_cast<int32_t>(plane.outline.contourEnds.size()) - 1;
    rec.roof.poly.nArcs = static_cast<int32_t>(plane.outline.arcs.size());
    return rec;
}

void DisposeHostHandles(HostInternals& in, std::initializer_list<GSHandle> handles,
                        const char* service) {
    for (GSHandle h : handles)
        if (h != nullptr && !in.handles.DisposeMemoPart(h))
            in.Misuse(std::string(service) + ": not a live handle");
}

GSErrCode DecomposeElement(HostToken token, const API_Guid* guid,
                           const API_ElementDecomposerInterface* decomposer) {
    ServiceCall call("DecomposeElement", token);
    if (!call.Ok())
        return call.Answer();
    if (guid == nullptr || decomposer == nullptr || decomposer->ProcessPart == nullptr)
        return APIERR_BADPARS;
    HostInternals& in = call.In();
    const Element* found = in.project.Find(*guid);
    if (found == nullptr)
        return APIERR_BADID;
    if (found->type != API_RoofID || found->roof.roofClass != API_PolyRoofID ||
        found->planes.empty())
        return APIERR_BADID;
    // The decomposer may change the model (its objects); the roof is read
    // from a copy so that the planes stay as they were when it began.
    const Element roof = *found;
    in.journal.Log("decomposing " + in.Label(roof.guid) + " into " +
                   std::to_string(roof.planes.size()) + " planes");
    for (const RoofPlane& plane : roof.planes) {
        const HostElementRecord rec = PlaneRecord(roof, plane);
        HostElementMemo memo;
        std::memset(&memo, 0, sizeof memo);
        const int id = in.handles.NewMemo("DecomposeElement " + in.Label(roof.guid));
        if (!MakePolygonHandles(in, plane.outline, id, &memo)) {
            DisposeHostHandles(in, {memo.coords, memo.pends, memo.parcs}, "DecomposeElement");
            in.handles.MemoDisposed(id);
            return APIERR_MEMFULL;
        }
        API_ElemPartId partId;
        for (int i = 0; i < 3; ++i)
            partId.words[i] = static_cast<int32_t>(plane.partId[i]);
        GSErrCode answer = NoError;
        {
            const PluginCallback plugin(in);
            answer = decomposer->ProcessPart(decomposer->context, &roof.guid, &partId, &rec, &memo);
        }
        DisposeHostHandles(in, {memo.coords, memo.pends, memo.parcs}, "DecomposeElement");
        in.handles.MemoDisposed(id);
        if (answer != NoError) {
            in.journal.Log("  the decomposer stopped at plane " + std::to_string(plane.partId[0]) +
                           " " + std::to_string(plane.partId[1]) + " " +
                           std::to_string(plane.partId[2]) + " with " + CodeText(answer));
            return answer;
        }
    }
    return NoError;
}

GSErrCode GetElementPolygon(HostToken token, API_ElementPolygon* poly) {
    ServiceCall call("GetElementPolygon", token);
    if (!call.Ok())
        return call.Answer();
    if (poly == nullptr)
        return APIERR_BADPARS;
    HostInternals& in = call.In();
    return Guarded([&]() -> GSErrCode {
        const Element* e = in.project.Find(poly->guid);
        if (e == nullptr)
            return APIERR_BADID;
        if (e->type != poly->typeID) {
            in.Misuse("GetElementPolygon: " + in.Label(e->guid) + " is not of element type " +
                      std::to_string(poly->typeID));
            return APIERR_BADPARS;
        }
        if (!e->HasPolygon())
            return APIERR_BADID;
        if (poly->coords != nullptr || poly->pends != nullptr || poly->parcs != nullptr)
            in.Misuse("GetElementPolygon: record not cleared before the call");
        HostElementMemo memo;
        std::memset(&memo, 0, sizeof memo);
        const int id = in.handles.NewMemo("GetElementPolygon " + in.Label(e->guid));
        if (!MakePolygonHandles(in, e->polygon, id, &memo)) {
            DisposeHostHandles(in, {memo.coords, memo.pends, memo.parcs}, "GetElementPolygon");
            in.handles.MemoDisposed(id);
            return APIERR_MEMFULL;
        }
        poly->coords = memo.coords;
        poly->pends = memo.pends;
        poly->parcs = memo.parcs;
        poly->poly.nCoords = static_cast<int32_t>(e->polygon.coords.size()) - 1;
        poly->poly.nSubPolys = static_cast<int32_t>(e->polygon.contourEnds.size()) - 1;
        poly->poly.nArcs = static_cast<int32_t>(e->polygon.arcs.size());
        return NoError;
    });
}

GSErrCode DisposeRecordHandles(API_ElementPolygon* poly) {
    ServiceCall call("DisposeRecordHandles");
    if (!call.Ok())
        return call.Answer();
    if (poly == nullptr)
        return APIERR_BADPARS;
    HostInternals& in = call.In();
    int memo = 0;
    for (GSHandle h : {poly->coords, poly->pends, poly->parcs})
        if (h != nullptr && memo == 0)
            memo = in.handles.MemoOf(h);
    DisposeHostHandles(in, {poly->coords, poly->pends, poly->parcs}, "DisposeRecordHandles");
    if (memo != 0)
        in.handles.MemoDisposed(memo);
    poly->coords = poly->pends = poly->parcs = nullptr;
    return NoError;
}

} // namespace

// 'GSHP': the skylight's hole, its memo polygon in plan, as kit polygon data.
GSErrCode SkylightHole(HostInternals& in, const API_Guid* guid, Geometry::Polygon2DData* data) {
    if (guid == nullptr || data == nullptr)
        return APIERR_BADPARS;
    const Element* e = in.project.Find(*guid);
    if (e == nullptr || e->type != API_SkylightID)
        return APIERR_BADID;
    if (data->vertices != nullptr || data->arcs != nullptr || data->contourEnds != nullptr)
        in.Misuse("Goodies 'GSHP': polygon data holds handles on entry");
    const PlanPolygon& p = e->polygon;
    std::vector<PolyArcRec> arcs(p.arcs.size() + (p.arcs.empty() ? 0 : 1));
    for (std::size_t i = 0; i < p.arcs.size(); ++i)
        arcs[i + 1] = {p.arcs[i].begIndex, p.arcs[i].endIndex, p.arcs[i].arcAngle};
    auto make = [&](const void* bytes, std::size_t size, const char* what) {
        GSHandle h = in.handles.New(static_cast<int64_t>(size), what);
        if (h != nullptr && size > 0)
            std::memcpy(*h, bytes, size);
        return h;
    };
    GSHandle v = make(p.coords.data(), p.coords.size() * sizeof(API_Coord), "GSHP vertices");
    GSHandle c =
        make(p.contourEnds.data(), p.contourEnds.size() * sizeof(int32_t), "GSHP contour ends");
    GSHandle a =
        arcs.empty() ? nullptr : make(arcs.data(), arcs.size() * sizeof(PolyArcRec), "GSHP arcs");
    if (v == nullptr || c == nullptr || (!arcs.empty() && a == nullptr)) {
        for (GSHandle h : {v, c, a})
            if (h != nullptr)
                in.handles.Dispose(h);
        return APIERR_MEMFULL;
    }
    std::memset(data, 0, sizeof *data);
    data->vertices = v;
    data->nVertices = static_cast<int32_t>(p.coords.size()) - 1;
    data->contourEnds = c;
    data->nContours = static_cast<int32_t>(p.contourEnds.size()) - 1;
    data->arcs = a;
    data->nArcs = static_cast<int32_t>(p.arcs.size());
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
    data->status = Geometry::Polygon2DData_BoundBoxValid;
    in.journal.Log("skylight hole of " + in.Label(e->guid) + " handed out");
    return NoError;
}

// 'SETD': the settings dialog of the object tool, answered by the scenario.
GSErrCode ToolSettingsDialog(HostInternals& in, const API_ToolBoxItem* tool) {
    if (tool == nullptr)
        return APIERR_BADPARS;
    if (tool->typeID != API_ObjectID || tool->variationID != FourCC("SYMB")) {
        in.Misuse("Interface 'SETD': only the object tool (6, 'SYMB') has a settings dialog here");
        return APIERR_BADPARS;
    }
    SettingsDialogRecord record;
    record.toolType = tool->typeID;
    if (in.script.settings.empty()) {
        in.AnswerFailed(0, "object settings dialog shown with no answer queued; cancelled");
        record.cancelled = true;
        in.journal.settingsDialogs.push_back(record);
        return APIERR_CANCEL;
    }
    const SettingsAnswer answer = in.script.settings.front();
    in.script.settings.pop_front();
    record.scriptLine = answer.line;
    if (answer.cancel) {
        record.cancelled = true;
        in.journal.settingsDialogs.push_back(record);
        in.journal.Log("object settings dialog cancelled");
        return APIERR_CANCEL;
    }
    const LibPart* part = in.project.FindPart(answer.part);
    if (part == nullptr || !in.project.IsAvailable(*part)) {
        in.AnswerFailed(answer.line, "object settings dialog: no loaded library part \"" +
                                         answer.part + "\"; cancelled");
        record.cancelled = true;
        in.journal.settingsDialogs.push_back(record);
        return APIERR_CANCEL;
    }
    Element def;
    def.type = API_ObjectID;
    SetKindDefaults(def);
    def.object.libInd = part->index;
    def.params = part->defaults;
    for (const auto& [name, value] : answer.overrides) {
        Param* p = FindParam(def.params, name);
        if (p == nullptr || p->kind != ParamKind::Number) {
            in.AnswerFailed(answer.line, "object settings dialog: " + answer.part +
                                             " has no number parameter \"" + name + "\"");
            continue;
        }
        p->number = value;
    }
    bool replaced = false;
    for (auto& d : in.project.defaults)
        if (d.type == API_ObjectID && d.libInd == 0) {
            // Keep the tool's own placement fields, layer and story; the part
            // and its values change.
            const API_ObjectType kept = d.element.object;
            const int16_t layer = d.element.layer, story = d.element.story;
            d.element = def;
            d.element.object = kept;
            d.element.layer = layer;
            d.element.story = story;
            d.element.object.libInd = part->index;
            replaced = true;
        }
    if (!replaced)
        in.project.defaults.push_back({API_ObjectID, 0, def});
    record.part = part->name;
    in.journal.settingsDialogs.push_back(record);
    in.journal.Log("object settings dialog confirmed with " + part->name);
    return NoError;
}

// 'HGEL': the highlighted elements, or none.
GSErrCode HighlightElements(HostInternals& in, const API_HighlightTable* table,
                            const bool* option) {
    HighlightRecord record;
    record.option = option != nullptr && *option;
    if (table != nullptr) {
        if (table->count < 0 || (table->count > 0 && table->entries == nullptr))
            return APIERR_BADPARS;
        for (int32_t i = 0; i < table->count; ++i) {
            if (in.project.Find(table->entries[i].guid) == nullptr) {
                in.Misuse("Interface 'HGEL': no element " + GuidToString(table->entries[i].guid) +
                          " to highlight");
                return APIERR_BADID;
            }
            record.entries.push_back(table->entries[i]);
        }
    }
    in.journal.Log(record.entries.empty()
                       ? std::string("highlight cleared")
                       : "highlight " + std::to_string(record.entries.size()) +
                             " elements, first " + in.Label(record.entries.front().guid));
    in.journal.highlights.push_back(std::move(record));
    return NoError;
}

void FillDecomposeServices(HostNamedServices& t) {
    t.DecomposeElement = &DecomposeElement;
    t.GetElementPolygon = &GetElementPolygon;
    t.DisposeRecordHandles = &DisposeRecordHandles;
}

} // namespace hostsim
