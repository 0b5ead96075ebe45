// Geometry service library: outline polygons of a reinforcement layer cut out
// of a wall, slab or roof body. Every request is made in two calls with the
// same arguments: a compute call (answer == NULL) keeps the answer inside the
// library and reports its length (text length + 1); the copy call (answer
// given) copies the kept text and its terminating zero byte into the buffer
// and forgets it. One request at a time per process.
//
// Requests: one JSON object. Lengths in metres, angles in radians, points in
// plan coordinates (x, y) with z up; a whole number may be written as any
// number and is truncated towards zero.
//   Body of every request (planar faces sewn into one closed solid):
//   "vertices"    [{"x","y","z"}]  the body's corners; edges refer to them from 1
//   "edges"       [{"vert1","vert2"}]  1-based positions in "vertices"
//   "polygons"    [[ref, ...]]  one per face: signed 1-based edge positions
//                 (negative: run backwards); 0 ends a contour; the first
//                 contour is the outline, the others holes
//   "normals"     [{"x","y","z"}]  one per face; type-checked (wall, slab), unused
//   Wall request (QUOLIX_GetWallPolygon):
//   "walltype"    0 straight, 3 curved; any other kind gives no answer
//   "refline"     {"start":{"x","y"},"end":{"x","y"}}  the reference line
//   "offsetfromoutside"  straight: distance of the reference line from the outside face
//   "thickness"   the wall's thickness
//   "height"      the wall's height
//   "flipped"     depths run to the right of the reference line (start to
//                 end), to the left when true
//   "slantalpha", "slantbeta"  the faces' slant (pi/2 vertical); unequal by
//                 0.5 degrees or more: taken as vertical
//   "startdepth", "enddepth"  the layer between these depths from the outside
//                 face; a negative start depth: from "composites", end at
//                 thickness - 0.05
//   "composites"  [{"thickness","core"}]  the skins, outside first; read only
//                 with a negative start depth (core not 0: the core skin)
//   "internal"    false: the layer's face at the start depth; true: at the end depth
//   "origo"       {"x","y"}  curved: the arc centre
//   "polygon2d"   [...]  curved: the plan polygon as records [0, x, y] or
//                 [1, x, y, cx, cy, r, a] (a vertex starting an arc of radius r)
//   Slab request (QUOLIX_GetSlabPolygon): the body, "startdepth" and
//   "enddepth" (down from the body's highest point; a negative start depth:
//   0.05 to 0.1); the layer's downward face.
//   Roof request (QUOLIX_GetRoofPolygon): the body (no "normals"),
//   "baseline" {"start":{"x","y"},"end":{"x","y"}} (the pivot line), "angle"
//   (the pitch, in (0, pi/2)), "possign" (true: rises to the left of the
//   baseline), "startdepth", "enddepth" (from the roof plane's top face
//   along its normal; a negative start depth: 0.05 to 0.1); the layer's face
//   turned away from the top face. Code 1 when no face lies in the roof plane.
//
// Answer: compact JSON, keys in byte order, whole numbers below 2^53
// without a fraction, others with 17 significant digits.
//   "polygons"    [polygon]  one per connected layer face; [] when the layer
//                 has none
//   "loops"       [[point]]  a polygon's closed loops (the last point repeats
//                 the first); all but the outer loop are holes
//   "outerIndex"  0-based index of the outer loop (the longest) in "loops"
//   "x", "y", "z" a point of the face unrolled into one plane and turned to
//                 face the target (walls: -y, +y with "internal"; slabs
//                 and roofs: +z), whose axis is then 0; straight walls: "x"
//                 along the wall from the reference line's start; "z" from
//                 the outer loop's lowest point. The outer loop runs
//                 counter-clockwise, the holes clockwise about the target.
#ifndef QUOLIX_H
#define QUOLIX_H

#include <stdint.h>

#if defined(_WIN32) && defined(QUOLIX_BUILDING)
#define QUOLIX_API __declspec(dllexport)
#elif defined(_WIN32)
#define QUOLIX_API __declspec(dllimport)
#else
#define QUOLIX_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Result codes of the exports.
enum {
    QUOLIX_OK = 0,           // done (also when the request produced no answer)
    QUOLIX_NO_ROOF_FACE = 1, // roof request: no face of the body lies in the roof plane
    QUOLIX_BAD_REQUEST = 2,  // malformed request or values that cannot be computed
    QUOLIX_FAILED = 3        // internal or kernel failure
};
// On codes 1 to 3 the kept answer is the one from before the call.

QUOLIX_API int32_t QUOLIX_BeginJob(int32_t* job);
QUOLIX_API int32_t QUOLIX_EndJob(int32_t job);
QUOLIX_API int32_t QUOLIX_GetWallPolygon(int32_t job, const char* request, char* answer,
                                         int32_t* length);
QUOLIX_API int32_t QUOLIX_GetSlabPolygon(int32_t job, const char* request, char* answer,
                                         int32_t* length);
QUOLIX_API int32_t QUOLIX_GetRoofPolygon(int32_t job, const char* request, char* answer,
                                         int32_t* length);

#ifdef __cplusplus
}
#endif

#endif
