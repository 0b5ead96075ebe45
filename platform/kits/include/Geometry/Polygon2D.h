// The kit's plane polygon as a value: one outline and its holes, each a
// closed contour whose edges may be arcs.
#pragma once

#include "Geometry/Box2DData.h"
#include "acapi/HostTypes.h"

#include <cstdint>
#include <vector>

namespace Geometry {

// A closed contour: its vertices in order, the first not repeated at the
// end. arcAngles is empty (every edge straight) or holds one signed angle
// per vertex, for the edge from that vertex to the next (0: straight).
struct Contour2D {
    std::vector<API_Coord> vertices;
    std::vector<double> arcAngles;

    // The angle of the edge that starts at vertex i.
    double ArcAngle(std::size_t i) const { return i < arcAngles.size() ? arcAngles[i] : 0.0; }
    bool HasArcs() const;
    // Positive when counter-clockwise; arcs count with their circular segments.
    double SignedArea() const;
};

struct Polygon2D {
    Polygon2D() = default;
    // An empty polygon; flags are the caller's creation flags, kept as given.
    explicit Polygon2D(uint32_t flags) : flags(flags) {}
    Polygon2D(Contour2D outline, std::vector<Contour2D> holes, uint32_t flags = 0)
        : flags(flags), outline(std::move(outline)), holes(std::move(holes)) {}

    uint32_t flags = 0;
    Contour2D outline;
    std::vector<Contour2D> holes;

    bool IsEmpty() const { return outline.vertices.empty(); }
    // The outline's area less the holes' areas, whatever their orientation.
    double CalcArea() const;
    // The box that holds the outline, arcs included; empty for an empty polygon.
    Box2DData GetBoundBox() const;
};

} // namespace Geometry
