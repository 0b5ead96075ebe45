// Element parts: the element decomposer of multi-plane roofs and element plan
// outlines, with the handles they hand out.
#include "../MemoPolygon.h"
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"

#include <cstring>
#include <utility>

namespace hostsim {

namespace {

// A plane of a multi-plane roof as a single-plane roof of its own.
HostElementRecord PlaneRecord(const Element& roof, const RoofPlane& plane) {
    HostElementRecord rec;
    // The record is zeroed, the plane's own data is copied in, and the class is forced to
    // single-plane. nCoords and nSubPolys are one less than the vector sizes and nArcs is the full
    // size, the same counting GetElementPolygon uses.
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
    // Each non-null handle is disposed. One that is not live is reported, and the rest are still
    // disposed.
    for (GSHandle h : handles)
        if (h != nullptr && !in.handles.DisposeMemoPart(h))
            in.Misuse(std::string(service) + ": not a live handle");
}

GSErrCode DecomposeElement(HostToken token, const API_Guid* guid,
                           const API_ElementDecomposerInterface* decomposer) {
    return Serve<&HostNamedServices::DecomposeElement>(token, [&](HostInternals& in) -> GSErrCode {
        // ProcessPart must be set as well as the two pointers.
        if (guid == nullptr || decomposer == nullptr || decomposer->ProcessPart == nullptr)
            return APIERR_BADPARS;
        const Element* found = std::as_const(in.project).Find(*guid);
        if (found == nullptr)
            return APIERR_BADID;
        // Only multi-plane roofs with at least one plane can be decomposed; every other element
        // gets BADID.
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
            // Each plane gets its own memo and handles. They are disposed as soon as ProcessPart
            // returns, so the decomposer must not keep them.
            const int id = in.handles.NewMemo("DecomposeElement " + in.Label(roof.guid));
            if (!MakePolygonHandles(in, plane.outline, id, &memo)) {
                // Whatever handles were made before the failure are released, then the memo is
                // closed.
                DisposeHostHandles(in, {memo.coords, memo.pends, memo.parcs}, "DecomposeElement");
                in.handles.MemoDisposed(id);
                return APIERR_MEMFULL;
            }
            API_ElemPartId partId;
            // The three words of the part id come from the plane.
            for (int i = 0; i < 3; ++i)
                partId.words[i] = static_cast<int32_t>(plane.partId[i]);
            GSErrCode answer = NoError;
            {
                // The PluginCallback object lives only for the span of the ProcessPart call.
                const PluginCallback plugin(in);
                answer =
                    decomposer->ProcessPart(decomposer->context, &roof.guid, &partId, &rec, &memo);
            }
            DisposeHostHandles(in, {memo.coords, memo.pends, memo.parcs}, "DecomposeElement");
            in.handles.MemoDisposed(id);
            // Any answer other than NoError skips the remaining planes and is returned unchanged.
            // The handles of this plane are already disposed by then.
            if (answer != NoError) {
                in.journal.Log("  the decomposer stopped at plane " +
                               std::to_string(plane.partId[0]) + " " +
                               std::to_string(plane.partId[1]) + " " +
                               std::to_string(plane.partId[2]) + " with " + CodeText(answer));
                return answer;
            }
        }
        return NoError;
    });
}

GSErrCode GetElementPolygon(HostToken token, API_ElementPolygon* poly) {
    return Serve<&HostNamedServices::GetElementPolygon>(token, [&](HostInternals& in) -> GSErrCode {
        if (poly == nullptr)
            return APIERR_BADPARS;
        const Element* e = std::as_const(in.project).Find(poly->guid);
        if (e == nullptr)
            return APIERR_BADID;
        // The requested type must match the element's; a mismatch is reported as misuse and
        // answered with BADPARS.
        if (e->type != poly->typeID) {
            in.Misuse("GetElementPolygon: " + in.Label(e->guid) + " is not of element type " +
                      std::to_string(poly->typeID));
            return APIERR_BADPARS;
        }
        if (!e->HasPolygon())
            return APIERR_BADID;
        // Handles left in the record are reported, then overwritten.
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
        // The handles go to the caller, and the memo stays open until DisposeRecordHandles closes
        // it.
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
    return ServeUntokened<&HostNamedServices::DisposeRecordHandles>([&](HostInternals& in)
                                                                        -> GSErrCode {
        if (poly == nullptr)
            return APIERR_BADPARS;
        // The memo is looked up from the first non-null handle before any handle is disposed, and
        // it is closed once after all three have been disposed.
        int memo = 0;
        for (GSHandle h : {poly->coords, poly->pends, poly->parcs})
            if (h != nullptr && memo == 0)
                memo = in.handles.MemoOf(h);
        DisposeHostHandles(in, {poly->coords, poly->pends, poly->parcs}, "DisposeRecordHandles");
        if (memo != 0)
            in.handles.MemoDisposed(memo);
        // The fields are cleared, so a second call finds only null handles and does nothing more
        // than answer NoError.
        poly->coords = poly->pends = poly->parcs = nullptr;
        return NoError;
    });
}

} // namespace

ServiceRows DecomposeServices() {
    return {
        Row<&HostNamedServices::DecomposeElement, &DecomposeElement>("DecomposeElement"),
        Row<&HostNamedServices::GetElementPolygon, &GetElementPolygon>("GetElementPolygon"),
        Row<&HostNamedServices::DisposeRecordHandles, &DisposeRecordHandles>(
            "DisposeRecordHandles"),
    };
}

} // namespace hostsim
