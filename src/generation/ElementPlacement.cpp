/*
 * Computes where a generated object sits on a slab or a plane roof: the outline read from the
 * memo, the position at its first vertex, an angle, level and thickness. The outline is rotated by
 * minus that angle; a roof's outline is also stretched across the slope.
 */
#include "generation/ElementPlacement.h"

#include "generation/Plane2D.h"

#include <cmath>

namespace {

API_Coord FirstCoord(const HostElementMemo& memo) {
    // Index 1 because the memo's coordinates are 1-based.
    return reinterpret_cast<const API_Coord*>(*memo.coords)[1];
}

} // namespace

double SlabTopLevel(const API_SlabType& slab) {
    return slab.level + slab.offsetFromTop;
}

bool PlaceOnSlab(const API_SlabType& slab, const HostElementMemo& memo, ObjectPlacement* out) {
    out->flags.Clear();
    out->outline = PolygonWithHoles();
    if (!out->outline.BuildFromMemo(memo, slab.poly, out->flags))
        return false;
    out->pos = FirstCoord(memo);
    out->level = SlabTopLevel(slab);
    out->thickness = slab.thickness;
    out->ironAngleY = 0.0;
    const auto& outer = out->outline.GetOuter();
    // The angle of the outline's second vertex; rotating by its negative puts that vertex on the
    // positive x axis. Fewer than two vertices give 0.
    out->angle = outer.GetSize() > 1 ? std::atan2(outer[1].y, outer[1].x) : 0.0;
    out->outline.Rotate(-out->angle);
    return true;
}

bool PlaceOnRoof(const API_RoofType& roof, const API_Polygon& counts, const HostElementMemo& memo,
                 ObjectPlacement* out) {
    const double side = roof.posSign ? 1.0 : -1.0;
    const API_Coord& b = roof.baseLineBeg;
    const API_Coord& e = roof.baseLineEnd;
    out->flags.Clear();
    out->outline = PolygonWithHoles();
    if (!out->outline.BuildFromMemo(memo, counts, out->flags))
        return false;
    out->pos = FirstCoord(memo);
    out->angle = std::atan2(e.y - b.y, e.x - b.x);
    out->outline.Rotate(-out->angle);
    // Plan depth becomes sloped length: at 30° a depth of 1 becomes about 1.155.
    out->outline.Scale(1.0, 1.0 / std::cos(roof.angle));
    const double d = SignedLineDistance(b.x, b.y, e.x, e.y, out->pos.x, out->pos.y);
    // Example: angle 45°, side 1, d 2, thickness 0.2 gives level − 2 + about 0.283.
    out->level =
        roof.level - d * std::tan(roof.angle) * side + roof.thickness / std::cos(roof.angle);
    out->thickness = roof.thickness;
    out->ironAngleY = roof.angle * side;
    return true;
}
