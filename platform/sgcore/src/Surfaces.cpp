// Planar faces from contours, and closed solids sewn from faces.
#include "FaceOverlap.h"
#include "KernelState.h"
#include "LoopPolygon.h"
#include "ObjectsImpl.h"
#include "PolyhedronBuilder.h"

using sgkernel::Fail;
using sgkernel::Guarded;

namespace {

// A contour with no impl yields an empty loop.
sgkernel::Loop LoopOf(const sgCContour& contour) {
    sgkernel::Loop loop;
    if (!contour.impl)
        return loop;
    loop.reserve(contour.impl->points.size());
    for (const SG_POINT& p : contour.impl->points)
        loop.emplace_back(p.x, p.y, p.z);
    return loop;
}

// The solid of the polygons, as SewSurfaces makes it of its faces.
sgC3DObject* SewPolygons(std::vector<const sgkernel::PlanarPolygon*>& polygons) {
    // Holes on the outline become notches; faces on each other lose
    // their common part.
    std::vector<sgkernel::PlanarPolygon> resolved;
    // Only when resolution reports true are the pointers switched to resolved, which stays alive
    // in this scope through BuildClosedSolid.
    if (sgkernel::ResolveFaceOverlaps(polygons, resolved)) {
        polygons.clear();
        for (const sgkernel::PlanarPolygon& poly : resolved)
            polygons.push_back(&poly);
    }
    sgkernel::DeferredShape solid;
    sgkernel::PolyMesh read;
    // The returned code decides whether BuiltSolidObject makes an object from solid and read.
    const int code = sgkernel::BuildClosedSolid(polygons, solid, &read);
    return sgkernel::BuiltSolidObject(code, solid, std::move(read));
}

} // namespace

namespace sgSurfaces {

sgCObject* Face(const sgCContour& outer, const sgCContour* const* holes, int holeCount) {
    return Guarded<sgCObject*>(nullptr, [&]() -> sgCObject* {
        // A negative count, or a positive count with no array, is refused.
        if (holeCount < 0 || (holeCount > 0 && !holes))
            return Fail<sgCObject*>(SG_ER_BAD_ARGUMENT, nullptr);
        std::vector<sgkernel::Loop> holeLoops;
        for (int i = 0; i < holeCount; ++i)
            if (holes[i]) // a missing hole is left out
                holeLoops.push_back(LoopOf(*holes[i]));
        // The face is owned here until it is released to the caller on success, and freed on any
        // failure return.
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
        // Every entry must be a non-null face with an impl. The polygons are pointed at inside the
        // caller's faces, so those faces must outlive the call.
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
        return SewPolygons(polygons);
    });
}

sgCObject* LoopFace(const SG_POINT* points, int pointCount, const SG_LOOP_FACE& face,
                    sgCLoopListener* listener) {
    return Guarded<sgCObject*>(nullptr, [&]() -> sgCObject* {
        // Indices are checked against pointCount before any face is built.
        if (pointCount < 0 || (pointCount > 0 && !points) ||
            !sgkernel::LoopIndexesValid(face, pointCount))
            return Fail<sgCObject*>(SG_ER_BAD_ARGUMENT, nullptr);
        auto made = std::make_unique<sgCFace>();
        made->impl = std::make_unique<sgCFace::Impl>();
        int code = SG_ER_SUCCESS;
        if (sgkernel::MakeLoopPolygon(points, face, 0, listener, made->impl->polygon, code) !=
            sgkernel::LoopFaceResult::Made)
            return Fail<sgCObject*>(code, nullptr);
        return made.release();
    });
}

sgC3DObject* SewLoops(const SG_POINT* points, int pointCount, const SG_LOOP_FACE* faces, int count,
                      sgCLoopListener* listener) {
    return Guarded<sgC3DObject*>(nullptr, [&]() -> sgC3DObject* {
        if (count < 0 || (count > 0 && !faces) || pointCount < 0 || (pointCount > 0 && !points))
            return Fail<sgC3DObject*>(SG_ER_BAD_ARGUMENT, nullptr);
        // Every face's indices are checked before any is built, so a single bad index refuses the
        // whole call.
        for (int f = 0; f < count; ++f)
            if (!sgkernel::LoopIndexesValid(faces[f], pointCount))
                return Fail<sgC3DObject*>(SG_ER_BAD_ARGUMENT, nullptr);
        std::vector<sgkernel::PlanarPolygon> made;
        made.reserve(static_cast<std::size_t>(count));
        for (int f = 0; f < count; ++f) {
            sgkernel::PlanarPolygon polygon;
            // A face that throws is refused with the code the guard gives.
            bool threw = true;
            const bool kept = Guarded<bool>(false, [&] {
                int code = SG_ER_SUCCESS;
                const sgkernel::LoopFaceResult result =
                    sgkernel::MakeLoopPolygon(points, faces[f], f, listener, polygon, code);
                threw = false;
                return result == sgkernel::LoopFaceResult::Made;
            });
            if (kept)
                made.push_back(std::move(polygon));
            else if (threw && listener)
                listener->FaceRefused(f, sgGetLastError());
        }
        // The per-face failures above may have set an error, which is cleared so that later
        // results report on their own.
        sgkernel::SetLastError(SG_ER_SUCCESS);
        // The call fails when every face was refused.
        if (made.empty())
            return Fail<sgC3DObject*>(SG_ER_BAD_ARGUMENT, nullptr);
        // made is not resized after this point, so pointers into it stay valid through
        // SewPolygons.
        std::vector<const sgkernel::PlanarPolygon*> polygons;
        polygons.reserve(made.size());
        for (const sgkernel::PlanarPolygon& polygon : made)
            polygons.push_back(&polygon);
        return SewPolygons(polygons);
    });
}

} // namespace sgSurfaces
