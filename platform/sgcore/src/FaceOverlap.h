// Faces that a closed body cannot have as given: loops of one face that touch
// each other, and faces that lie on each other (facing opposite ways when
// the body is right; faces may be given running either way).
#pragma once

#include "PlanarPolygon.h"

#include <cstddef>
#include <vector>

namespace sgkernel {

// A hole touching its outline (or another hole) is cut out of the outline, so
// that a hole along the outline becomes a notch; where two faces on one
// plane overlap, both lose the common part. out gets
// every polygon, rewritten or as given; a face covered completely is gone.
// Answers false, leaving out empty, when no polygon needed that.
// Faces that are copies of each other (the same loops on the same plane,
// running either way) are all gone, without a Boolean.
bool ResolveFaceOverlaps(const std::vector<const PlanarPolygon*>& polygons,
                         std::vector<PlanarPolygon>& out);

// Open CASCADE face Booleans run so far (the costly part of the above).
std::size_t FaceBooleanCount();

} // namespace sgkernel
