// The geometry an element of the stand-in host holds: a wall's openings,
// plan polygons as element memos keep them, and the 3D bodies the host
// builds (hostsim/src/model makes them from the element's shape).
#pragma once

#include "acapi/HostTypes.h"

#include <cstdint>
#include <vector>

namespace hostsim {

// An opening cut through a wall: along the reference line from the wall's
// begin point (for a curved wall, along its arc), and up from the wall's base.
// It cuts through both long faces; one that reaches the base or the top (a
// door) is a notch in the faces' outlines. Openings must lie within the wall,
// keep apart from each other and not cut it through its whole height or
// length.
struct WallOpening {
    double begin = 0.0; // distance of its first jamb from the begin point
    double width = 0.0;
    double sill = 0.0; // height of its bottom above the wall's base
    double height = 0.0;
};

// One arc of a polygon: from vertex begIndex to vertex endIndex (1-based
// memo numbering), signed angle.
struct OutlineArc {
    int32_t begIndex = 0;
    int32_t endIndex = 0;
    double arcAngle = 0.0;
};

// A plan polygon as the host keeps it in element memos: coords[0] is unused,
// points are numbered from 1; each contour repeats its first point at its end;
// contourEnds[0] == 0 and contourEnds[k] is the index of contour k's last point.
// The first contour is the outline, the others are holes.
struct PlanPolygon {
    std::vector<API_Coord> coords;
    std::vector<int32_t> contourEnds;
    std::vector<OutlineArc> arcs;
};

// A closed, consistently oriented polyhedron in the host's 3D component
// layout: 1-based vertex numbers in edges, signed 1-based edge references in
// polygons (negative: the edge runs from vert2 to vert1), 0 between a
// polygon's contours (the first is the outline, the others holes), one
// outward unit normal per polygon.
struct ElementBody {
    struct Edge {
        int32_t vert1 = 0;
        int32_t vert2 = 0;
    };
    std::vector<API_Coord3D> vertices;
    std::vector<Edge> edges;
    std::vector<std::vector<int32_t>> polygons;
    std::vector<API_Coord3D> normals;
};

} // namespace hostsim
