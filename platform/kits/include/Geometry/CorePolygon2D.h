// Boolean operations on kit polygons.
#pragma once

#include "GS/Array.h"
#include "Geometry/Polygon2D.h"
#include "acapi/HostTypes.h"

namespace Geometry {
namespace CorePolygon2D {

// Arcs are followed by this many straight steps per full turn in a Boolean
// result.
constexpr int ArcStepsPerTurn = 64;

// polygon minus cut, as the pieces that remain (appended to pieces), each
// with its holes. A cut that is empty or does not reach the polygon leaves
// one piece, the polygon as given (arcs kept); otherwise the pieces have
// counter-clockwise outlines and clockwise holes, and arcs of either
// operand come back as straight steps. A cut that covers the polygon leaves no piece. Answers
// NoError, or APIERR_GENERAL (no piece appended) when the operands cannot
// be subtracted.
[[nodiscard]] GSErrCode Substract(const Polygon2D& polygon, const Polygon2D& cut,
                                  GS::Array<Polygon2D>& pieces);

} // namespace CorePolygon2D
} // namespace Geometry
