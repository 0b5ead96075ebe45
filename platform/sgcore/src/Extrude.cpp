// Solids swept along a vector from a planar contour.
#include "KernelState.h"
#include "LoopPolygon.h"
#include "ObjectsImpl.h"
#include "PolyhedronBuilder.h"

#include <cmath>

using sgkernel::Fail;
using sgkernel::Guarded;

namespace {

// The solid swept by base along vec; base is taken.
sgC3DObject* SweepPolygon(sgkernel::PlanarPolygon& baseSource, const SG_POINT& vec) {
    // The sweep vector serves three uses: the plane test below, the offset for the top's points,
    // and the far edge of each side.
    const gp_Vec shift(vec.x, vec.y, vec.z);
    // The sweep must leave the contour's plane.
    if (!(std::abs(shift.XYZ().Dot(baseSource.normal.XYZ())) > sgkernel::kJoinTolerance))
        return Fail<sgC3DObject*>(SG_ER_DEGENERATE, nullptr);

    std::vector<sgkernel::PlanarPolygon> faces;
    // Capacity is estimated as the two caps plus the outline's edge count for each loop; base
    // below is a reference into this vector.
    faces.reserve(2 + baseSource.loops.size() * baseSource.loops[0].size());
    // The top is copied before baseSource is moved into faces, since the move leaves baseSource's
    // contents unspecified.
    sgkernel::PlanarPolygon top = baseSource;
    faces.push_back(std::move(baseSource));
    const sgkernel::PlanarPolygon& base = faces.front(); // stays put: reserved
    // Every point of every loop is shifted in place, so point i of the top lies at point i of the
    // base plus shift.
    for (sgkernel::Loop& loop : top.loops)
        for (gp_Pnt& p : loop)
            p.Translate(shift);
    faces.push_back(std::move(top));
    {
        // Straight from base and top, when the sides need no polygons.
        sgkernel::DeferredShape solid;
        // read takes the mesh the builder already knows, so BuiltSolidObject can keep it alongside
        // the deferred solid.
        sgkernel::PolyMesh read;
        int code = SG_ER_SUCCESS;
        // When the prism builder answers true, its code is final, success or error; on false the
        // sides are built as polygons below.
        if (sgkernel::BuildClosedPrism(base, faces[1], shift, solid, &read, code))
            return sgkernel::BuiltSolidObject(code, solid, std::move(read));
    }
    // One side per edge of every loop, holes included; the modulo closes each loop, so a
    // four-point loop gives edges 0-1, 1-2, 2-3 and 3-0.
    for (const sgkernel::Loop& loop : base.loops)
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const gp_Pnt& a = loop[i];
            const gp_Pnt& b = loop[(i + 1) % loop.size()];
            sgkernel::PlanarPolygon side;
            // Each side runs a, b, b+shift, a+shift and has no holes.
            const int code = sgkernel::MakePlanarPolygon(
                {a, b, b.Translated(shift), a.Translated(shift)}, {}, side);
            // A single side that fails stops the extrusion with that side's code.
            if (code != SG_ER_SUCCESS)
                return Fail<sgC3DObject*>(code, nullptr);
            faces.push_back(std::move(side));
        }

    // The solid builder takes pointers into faces, which grows no further after this point.
    std::vector<const sgkernel::PlanarPolygon*> polygons;
    polygons.reserve(faces.size());
    for (const sgkernel::PlanarPolygon& face : faces)
        polygons.push_back(&face);
    sgkernel::DeferredShape solid;
    sgkernel::PolyMesh read;
    const int code = sgkernel::BuildClosedSolid(polygons, solid, &read);
    return sgkernel::BuiltSolidObject(code, solid, std::move(read));
}

// Any NaN or infinite component rejects the vector.
bool FiniteVector(const SG_POINT& vec) {
    return std::isfinite(vec.x) && std::isfinite(vec.y) && std::isfinite(vec.z);
}

} // namespace

namespace sgKinematic {

sgC3DObject* Extrude(const sgCContour& contour, const sgCContour* const* holes, int holeCount,
                     const SG_POINT& vec, bool closed) {
    // The body runs inside Guarded, with nullptr as its fallback result.
    return Guarded<sgC3DObject*>(nullptr, [&]() -> sgC3DObject* {
        if (!closed) // only closed solids are made
            return Fail<sgC3DObject*>(SG_ER_UNSUPPORTED, nullptr);
        if (!FiniteVector(vec))
            return Fail<sgC3DObject*>(SG_ER_BAD_ARGUMENT, nullptr);
        // Contour and holes go through the face maker; the unique_ptr frees that face once its
        // polygon has been taken.
        std::unique_ptr<sgCObject> baseObject(sgSurfaces::Face(contour, holes, holeCount));
        if (!baseObject)
            return nullptr; // Face set the error
        // The base face's polygon is moved into the solid's face list.
        return SweepPolygon(static_cast<sgCFace*>(baseObject.get())->impl->polygon, vec);
    });
}

sgC3DObject* ExtrudeLoops(const SG_POINT* points, int pointCount, const SG_LOOP_FACE& face,
                          const SG_POINT& vec, bool closed, sgCLoopListener* listener) {
    return Guarded<sgC3DObject*>(nullptr, [&]() -> sgC3DObject* {
        // Counts and indexes are checked before any point is read.
        if (pointCount < 0 || (pointCount > 0 && !points) ||
            !sgkernel::LoopIndexesValid(face, pointCount))
            return Fail<sgC3DObject*>(SG_ER_BAD_ARGUMENT, nullptr);
        // The contours first, then the checks Extrude makes of its arguments.
        sgkernel::Loop outline;
        std::vector<sgkernel::Loop> holes;
        const int contourCode =
            sgkernel::MakeLoopContours(points, face, 0, listener, outline, holes);
        if (contourCode != SG_ER_SUCCESS)
            return Fail<sgC3DObject*>(contourCode, nullptr);
        if (!closed)
            return Fail<sgC3DObject*>(SG_ER_UNSUPPORTED, nullptr);
        if (!FiniteVector(vec))
            return Fail<sgC3DObject*>(SG_ER_BAD_ARGUMENT, nullptr);
        sgkernel::PlanarPolygon base;
        // The contours are moved into the face, so they are not used after this call.
        const int faceCode =
            sgkernel::MakeLoopFace(std::move(outline), std::move(holes), 0, listener, base);
        if (faceCode != SG_ER_SUCCESS)
            return Fail<sgC3DObject*>(faceCode, nullptr);
        return SweepPolygon(base, vec);
    });
}

} // namespace sgKinematic
