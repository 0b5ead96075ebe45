// A wall's reinforcement layer: its depth, placement point, curve angle and
// curve radius, read from the wall request. The layer lies in the wall's
// core skin at the cover x from the core face that the picked side selects:
// sameDirection false the face right of the reference line, true the left
// one. The readers keep no state: each builds the wall request afresh. None
// throws: a value that cannot be worked out is -1.0 (depth, angle), NaN
// (radius) or (NaN, NaN) (point).
#pragma once

#include "generation/WallRequest.h"

#include <picojson.h>

#include <vector>

// The first core skin met walking the skins forward (from the outside face)
// or backward; before: the widths passed before it.
struct CoreSkin {
    bool found = false;
    double before = 0.0;
    double width = 0.0;
};
CoreSkin FindCoreSkin(const std::vector<WallSkin>& skins, bool forward);

// --- On a parsed request (throw picojson's type error on a document of
// another shape) ---
std::vector<WallSkin> ReadWallSkins(const picojson::value& request);
double WallLayerDepthOf(const picojson::value& request, bool sameDirection,
                        const API_WallType& wall, double cover);
double WallCurveRadiusOf(const picojson::value& request, bool sameDirection, double cover,
                         const API_WallType& wall);
// The point of the layer abreast of the wall's end (sameDirection false) or
// begin (true); the core width into *coreWidth when a core skin is found.
API_Coord WallLayerOriginOf(const picojson::value& request, bool sameDirection,
                            const API_WallType& wall, double cover, double* coreWidth);

// --- From the host ---
// Depth of the layer from the wall's outside face (straight walls) or from
// the face of the larger radius (curved walls); -1.0 without a core skin.
double GetWallLayerDepth(bool sameDirection, const HostElementRecord& wall, double cover);
double GetWallCurveAngle(const API_Guid& wallGuid);
// Radius of the layer line about the arc centre of a curved wall.
double GetWallCurveRadius(const API_Guid& wallGuid, bool sameDirection, double cover, bool flipped);
// Fetches the wall again into wall; the placement point and the core width.
API_Coord GetWallLayerOrigin(bool sameDirection, HostElementRecord& wall, double cover,
                             double* coreWidth);

// Whether a picked side segment (direction sideAngle) runs along the wall's
// reference line (direction wallAngle): the two angles agree within 0.002
// modulo a full turn.
bool RunsAlongWall(double wallAngle, double sideAngle);
