// The element body of every request: vertices, edges and polygons (planar
// faces given as signed 1-based edge references, a 0 ending a contour), sewn
// into one kernel solid.
#pragma once

#include "KernelPtr.h"

#include <picojson.h>

#include <cstdint>
#include <vector>

namespace quolix {

struct BodyEdge {
    int32_t vert1 = 0;
    int32_t vert2 = 0;
};

// One contour: signed 1-based edge references. The first contour of a
// polygon is its outline, every further one a hole.
using EdgeRefContour = std::vector<int32_t>;
using BodyPolygon = std::vector<EdgeRefContour>;

struct BodyModel {
    std::vector<SG_POINT> vertices;
    std::vector<BodyEdge> edges;
    std::vector<BodyPolygon> polygons;
};

std::vector<SG_POINT> ReadBodyVertices(const picojson::value& request);
// Type-checks "normals"; the values are not used.
void ReadBodyNormals(const picojson::value& request);
std::vector<BodyEdge> ReadBodyEdges(const picojson::value& request);
std::vector<BodyPolygon> ReadBodyPolygons(const picojson::value& request);
// Splits one polygon's references into contours at each 0.
BodyPolygon SplitContours(const std::vector<int32_t>& references);

// Moves the vertices so that the lowest has z = 0.
void PlaceWallVertices(std::vector<SG_POINT>& vertices);

// Raises std::out_of_range when an edge names a vertex, or a reference an
// edge, that does not exist.
void CheckBodyReferences(const BodyModel& body);

// What the roof reader needs of every polygon whose outline contour was made.
struct OutlineRecord {
    int32_t polygon = 0;
    bool hasTriangle = false; // at least three outline lines were made
    SG_POINT triangle[3];     // start points of the first three outline lines
    // Unit normal of the whole outline (Newell), right-handed about its running
    // direction; valid with hasTriangle. Unlike the triangle's, it does not
    // turn over when the outline starts at a reflex corner.
    SG_POINT normal;
    double longestEdge = 0.0; // longest edge any of its contours refers to
};

// Newell's normal of a closed loop, scaled to unit length (zero when the
// loop encloses no area).
SG_POINT NewellNormal(const std::vector<SG_POINT>& loop);

// The kernel lines of one contour in running order (holes run backwards).
struct ContourLine {
    SG_POINT from;
    SG_POINT to;
};
std::vector<ContourLine> ContourLines(const BodyModel& body, const EdgeRefContour& contour,
                                      bool hole);
// The same into lines, reusing its storage.
void ContourLines(const BodyModel& body, const EdgeRefContour& contour, bool hole,
                  std::vector<ContourLine>& lines);

// The same as lines between the body's vertices (indexes from 0), appended
// to lines.
void ContourLineIndexes(const BodyModel& body, const EdgeRefContour& contour, bool hole,
                        std::vector<SG_LOOP_LINE>& lines);

// Faces for every polygon, sewn into one solid; none when sewing fails.
KernelPtr<sgC3DObject> BuildBodySolid(const BodyModel& body,
                                      std::vector<OutlineRecord>* outlines = nullptr);

} // namespace quolix
