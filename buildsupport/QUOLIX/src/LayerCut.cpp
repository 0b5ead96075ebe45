/*
 * Intersects a layer band with a wall body and turns the faces of the result into the polygon
 * answer. CutAndExtract breaks the intersection group into owned pieces and hands each to
 * ExtractLayerPolygonTexts. It attaches the returned faces, and kept pieces, to the global scene
 * and replaces the answer only when some piece produced polygons. ExtractTopLayer presets the
 * selection for faces matching one normal, with an upward target.
 */
#include "LayerCut.h"

#include "ExtractLayerPolygons.h"
#include "TraceLog.h"

#include <vector>

namespace quolix {

namespace {

KernelPtr<sgCGroup> Intersect(const sgC3DObject& band, const sgC3DObject& body) {
    KernelPtr<sgCGroup> group(sgBoolean::Intersection(band, body));
    // When one operand order fails, the other order is tried before the kernel error is logged.
    if (!group)
        group.reset(sgBoolean::Intersection(body, band));
    if (!group)
        TraceLog(L"Line Error: %d\n", sgGetLastError());
    return group;
}

} // namespace

void CutAndExtract(const sgC3DObject* band, const sgC3DObject* body,
                   const LayerExtraction& extraction, std::string& answer) {
    if (!band || !body || !extraction.selector)
        return;
    KernelPtr<sgCGroup> group = Intersect(*band, *body);
    if (!group)
        return;

    const sgCGroup::ChildrenList* children = group->GetChildrenList();
    const int count = children ? children->GetCount() : 0;
    if (count < 0)
        return;
    std::vector<sgCObject*> raw(static_cast<size_t>(count), nullptr);
    // BreakGroup fills raw with the children; each is then owned by its KernelPtr, and the emptied
    // group is freed first.
    if (!group->BreakGroup(raw.data()))
        return;
    group.reset();
    std::vector<KernelPtr<sgCObject>> pieces;
    pieces.reserve(raw.size());
    for (sgCObject* p : raw)
        pieces.emplace_back(p);

    sgCScene* scene = sgCScene::GetScene();
    bool answered = false;
    // Shared by all pieces, so the answer collects the polygons of every piece in order.
    std::vector<std::string> polygons;
    for (KernelPtr<sgCObject>& piece : pieces) {
        if (!piece)
            continue;
        bool pieceAnswered = false;
        std::vector<sgCObject*> faces =
            ExtractLayerPolygonTexts(piece.get(), *extraction.selector, extraction.target, polygons,
                                     pieceAnswered, extraction.tilted, extraction.origin);
        // The scene owns what it is handed.
        for (sgCObject* face : faces)
            if (scene->AttachObject(face))
                face->SetAttribute(0, 20);
        answered = answered || pieceAnswered;
        if (extraction.keepPieces) {
            sgCObject* kept = piece.release();
            if (scene->AttachObject(kept))
                kept->SetAttribute(0, 10);
        }
    }
    if (answered)
        answer = PolygonDocument(polygons);
}

void ExtractTopLayer(const sgC3DObject* band, const sgC3DObject* body, const SG_POINT& faceNormal,
                     std::string& answer) {
    // The selector lives on the stack, and extraction only points to it for the length of the
    // call.
    const SimpleNormalSelector selector(faceNormal, false);
    LayerExtraction extraction;
    extraction.selector = &selector;
    extraction.target = {0, 0, 1};
    CutAndExtract(band, body, extraction, answer);
}

} // namespace quolix
