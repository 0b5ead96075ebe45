// Wall request routine: the layer band of a straight or curved wall cut out
// of the wall's body.
#pragma once

#include "KernelPtr.h"

#include <picojson.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quolix {

constexpr double kHalfDegree = 0.008726646259971648;

// Values of a wall request that decide the layer (after the defaults).
struct WallLayer {
    bool flipped = false;
    int32_t wallType = 0;
    double startDepth = 0.0; // q, from the outside face
    double endDepth = 0.0;   // r
    double thickness = 0.0;  // t
    double slant = 0.0;      // a, radians; pi/2 is vertical
    bool tilted = false;
    bool internal = false;
};

WallLayer ReadWallLayer(const picojson::value& request);

// The straight band and what the extraction needs for it.
struct StraightBand {
    KernelPtr<sgC3DObject> band;
    SG_POINT selectorDirection; // the layer faces' normal
    SG_POINT origin;
};

// Raises std::domain_error for a reference line of zero length or a slant
// that lays the wall flat.
StraightBand BuildStraightBand(const picojson::value& request, const WallLayer& layer);

// Always 0 when it returns; raises on a malformed request.
int32_t BuildWallPolygons(std::string_view request, std::string& answer);

} // namespace quolix
