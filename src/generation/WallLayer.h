// A wall's reinforcement layer: its depth, placement point, core width, curve
// angle and curve radius, worked out from the numbers of the wall request.
// The layer lies in the wall's core skin at the cover x from the core face
// that the picked side selects: sameDirection false the face right of the
// reference line, true the left one. None throws: a value that cannot be
// worked out is -1.0 (depth, angle), NaN (radius) or (NaN, NaN) (point).
#pragma once

#include "generation/WallRequest.h"

#include <limits>
#include <vector>

// The first core skin met walking the skins forward (from the outside face)
// or backward; before: the widths passed before it.
struct CoreSkin {
    bool found = false;
    double before = 0.0;
    double width = 0.0;
};
CoreSkin FindCoreSkin(const std::vector<WallSkin>& skins, bool forward);

// The layer on one side of one wall: what placing or recomputing an object
// on that side writes.
struct WallLayer {
    bool sameDirection = false;
    double cover = 0.0; // "LayerPosY"
    API_Coord origin{std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::quiet_NaN()};
    double coreWidth = 0.0; // 0 without a core skin
    double depth = -1.0;
    double curveAngle = -1.0;
    double curveRadius = std::numeric_limits<double>::quiet_NaN(); // curved walls only
};

// The layer of the request's wall on one side; wall is the caller's record
// of it (its reference line, flip, slant and arc angle place the layer).
WallLayer WallLayerOf(const WallRequest& request, const API_WallType& wall, bool sameDirection,
                      double cover);

// --- The single values, from the request's numbers ---
// Depth of the layer from the wall's outside face (straight walls) or from
// the face of the larger radius (curved walls); -1.0 without a core skin.
double WallLayerDepthOf(const WallRequest& request, bool sameDirection, const API_WallType& wall,
                        double cover);
// Radius of the layer line about the arc centre of a curved wall; NaN when
// the request has no arc centre or its plan polygon no arc.
double WallCurveRadiusOf(const WallRequest& request, bool sameDirection, double cover,
                         const API_WallType& wall);
// The point of the layer abreast of the wall's end (sameDirection false) or
// begin (true); the core width into *coreWidth when a core skin is found.
API_Coord WallLayerOriginOf(const WallRequest& request, bool sameDirection,
                            const API_WallType& wall, double cover, double* coreWidth);

// --- From the host: each fetches the wall's request afresh ---
double GetWallLayerDepth(bool sameDirection, const HostElementRecord& wall, double cover);
double GetWallCurveAngle(const API_Guid& wallGuid);
double GetWallCurveRadius(const API_Guid& wallGuid, bool sameDirection, double cover, bool flipped);
// Fetches the wall again into wall; the placement point and the core width.
API_Coord GetWallLayerOrigin(bool sameDirection, HostElementRecord& wall, double cover,
                             double* coreWidth);

// Whether a picked side segment (direction sideAngle) runs along the wall's
// reference line (direction wallAngle): the two angles agree within 0.002
// modulo a full turn.
bool RunsAlongWall(double wallAngle, double sideAngle);
