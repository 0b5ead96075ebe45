/*
 * Turns one 3-D body piece into polygon texts and faces. PieceCorners gets the triangle corners,
 * triangulating the body first if needed. TraceLayerLoops turns those corners into one list of
 * loops per island group, and each list becomes both a face through MakeFaceFromLoops and a
 * polygon in a PolygonAnswer. The texts are moved out only after every group is handled, and an
 * exception deletes the faces made so far before it is rethrown. ExtractLayerPolygons wraps the
 * text form and joins the texts into one document only when the piece answered.
 */
#include "ExtractLayerPolygons.h"

#include "LayerLoops.h"
#include "MakeFaceFromLoops.h"

#include "sgCore.h"

#include <cstddef>

namespace {

void DeleteFaces(std::vector<sgCObject*>& faces) {
    for (sgCObject* face : faces)
        sgCObject::DeleteObject(face);
    faces.clear();
}

// The piece's triangle corners, triangulating it when it has no triangles
// yet: the record's own corners when it holds exactly its triangles', else
// a copy of them in copy; null when there are none or the record is short
// of vertices.
const std::vector<SG_POINT>* PieceCorners(sgC3DObject& body, std::vector<SG_POINT>& copy) {
    // A null record means the body has not been triangulated yet, so it is triangulated once and
    // the record is asked for again.
    const SG_ALL_TRIANGLES* record = body.GetTriangles();
    if (!record) {
        body.Triangulate(0, 0);
        record = body.GetTriangles();
    }
    if (!record || record->nTr < 0)
        return nullptr;
    const std::size_t count = static_cast<std::size_t>(record->nTr);
    // At least three corners per triangle are needed; for example, nTr 4 needs 12 vertices or
    // more.
    if (record->allVertex.size() / 3 < count)
        return nullptr;
    // An exact fit answers the record's own vector with no copy.
    if (record->allVertex.size() == 3 * count)
        return &record->allVertex;
    // A longer record keeps only the first 3 * nTr corners; for example, nTr 2 with 7 vertices
    // copies 6.
    copy.assign(record->allVertex.begin(),
                record->allVertex.begin() + static_cast<std::ptrdiff_t>(3 * count));
    return &copy;
}

} // namespace

std::vector<sgCObject*> ExtractLayerPolygonTexts(sgCObject* piece, const IslandSelector& selector,
                                                 const SG_POINT& target,
                                                 std::vector<std::string>& polygons, bool& answered,
                                                 bool tilted,
                                                 const std::optional<SG_POINT>& origin) {
    // Reset first so every early return reports that no answer was reached.
    answered = false;
    std::vector<sgCObject*> faces;
    if (!piece || piece->GetType() != SG_OT_3D)
        return faces;
    auto* body = dynamic_cast<sgC3DObject*>(piece);
    if (!body)
        return faces;
    try {
        std::vector<SG_POINT> copy;
        const std::vector<SG_POINT>* corners = PieceCorners(*body, copy);
        if (!corners)
            return faces;
        std::vector<std::vector<Loop>> groupLoops;
        // When tracing fails, no faces are made and polygons is left untouched.
        if (!TraceLayerLoops(*corners, selector, target, tilted, origin, groupLoops))
            return faces;
        PolygonAnswer document;
        faces.reserve(groupLoops.size());
        for (const std::vector<Loop>& loops : groupLoops) {
            const LoopFace made = MakeFaceFromLoops(loops);
            // A group whose face could not be made still adds its polygon, so there can be fewer
            // faces than groups.
            if (made.face)
                faces.push_back(made.face);
            document.AddPolygon(loops, made.outerIndex);
        }
        // Only a whole document is handed over.
        document.MoveTo(polygons);
        answered = true;
    } catch (...) {
        // Until the return, the faces are owned here, so they are deleted before the error passes
        // on.
        DeleteFaces(faces);
        throw;
    }
    return faces;
}

std::vector<sgCObject*> ExtractLayerPolygons(sgCObject* piece, const IslandSelector& selector,
                                             const SG_POINT& target, std::string& answer,
                                             bool tilted, const std::optional<SG_POINT>& origin) {
    std::vector<std::string> polygons;
    bool answered = false;
    std::vector<sgCObject*> faces =
        ExtractLayerPolygonTexts(piece, selector, target, polygons, answered, tilted, origin);
    // Without an answer, answer keeps whatever the caller had in it.
    if (answered)
        answer = PolygonDocument(polygons);
    return faces;
}
