// Planar faces from contours, and closed solids sewn from faces.
#include "FaceOverlap.h"
#include "KernelState.h"
#include "ObjectsImpl.h"
#include "PolyhedronBuilder.h"

using sgkernel::Fail;
using sgkernel::Guarded;

namespace {

sgkernel::Loop LoopOf(const sgCContour& contour) {
    sgkernel::Loop loop;
    if (!contour.impl)
        return loop;
    loop.reserve(contour.impl->points.size());
    for (const SG_POINT& p : contour.impl->points)
        loop.emplace_back(p.x, p.y, p.z);
    return loop;
}

} // namespace

namespace sgSurfaces {

sgCObject* Face(const sgCContour& outer, const sgCContour* const* holes, int holeCount) {
    return Guarded<sgCObject*>(nullptr, [&]() -> sgCObject* {
        if (holeCount < 0 || (holeCount > 0 && !holes))
            return Fail<sgCObject*>(SG_ER_BAD_ARGUMENT, nullptr);
        std::vector<sgkernel::Loop> holeLoops;
        for (int i = 0; i < holeCount; ++i)
            if (holes[i]) // a missing hole is left out
                holeLoops.push_back(LoopOf(*holes[i]));
        auto face = std::make_unique<sgCFace>();
        face->impl = std::make_unique<sgCFace::Impl>();
        const int code =
            sgkernel::MakePlanarPolygon(LoopOf(outer), std::move(holeLoops), face->impl->polygon);
        if (code != SG_ER_SUCCESS)
            return Fail<sgCObject*>(code, nullptr);
        return face.release();
    });
}

sgC3DObject* SewSurfaces(sgCObject** faces, int count) {
    return Guarded<sgC3DObject*>(nullptr, [&]() -> sgC3DObject* {
        if (!faces || count < 1)
            return Fail<sgC3DObject*>(SG_ER_BAD_ARGUMENT, nullptr);
        std::vector<const sgkernel::PlanarPolygon*> polygons;
        polygons.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            if (!faces[i] || faces[i]->GetType() != SG_OT_FACE)
                return Fail<sgC3DObject*>(SG_ER_BAD_ARGUMENT, nullptr);
            const auto* face = static_cast<const sgCFace*>(faces[i]);
            if (!face->impl)
                return Fail<sgC3DObject*>(SG_ER_BAD_ARGUMENT, nullptr);
            polygons.push_back(&face->impl->polygon);
        }
        // Holes on the outline become notches; faces on each other lose
        // their common part.
        std::vector<sgkernel::PlanarPolygon> resolved;
        if (sgkernel::ResolveFaceOverlaps(polygons, resolved)) {
            polygons.clear();
            for (const sgkernel::PlanarPolygon& poly : resolved)
                polygons.push_back(&poly);
        }
        sgkernel::DeferredShape solid;
        sgkernel::PolyMesh read;
        const int code = sgkernel::BuildClosedSolid(polygons, solid, &read);
        if (code != SG_ER_SUCCESS)
            return Fail<sgC3DObject*>(code, nullptr);
        return sgkernel::NewSolidObject(solid, sgkernel::KeptMesh(std::move(read)));
    });
}

} // namespace sgSurfaces
