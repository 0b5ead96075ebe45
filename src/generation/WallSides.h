// The two long sides of a wall as the side pick and the update see them,
// and the side segment a reinforcement layer follows.
#pragma once

#include "acapi/HostTypes.h"

// Side A runs from s1 to s2, side B from s3 to s4, both the same way.
struct WallSidePoints {
    API_Coord s1{0, 0};
    API_Coord s2{0, 0};
    API_Coord s3{0, 0};
    API_Coord s4{0, 0};
};

// The sides of the wall being picked or updated, read by the side pick's
// rubber-line feedback; kept from one wall to the next.
WallSidePoints& CurrentWallSidePoints();

// The wall's plan outline ('GetElementPolygon'): when it is one contour of
// four corners, its two long sides into *sides. False (sides unchanged)
// otherwise.
bool ReadWallSidePoints(const API_Guid& wall, const API_Coord& begin, const API_Coord& end,
                        WallSidePoints* sides);

// The near side N0 N1 trimmed to the stretch that faces the other side O0 O1.
API_Sector PickWallSideSegment(const API_Coord& n0, const API_Coord& n1, const API_Coord& o0,
                               const API_Coord& o1);

// Whether a click at q lies nearer side A than side B (a tie is side B).
bool ClickChoosesSideA(const WallSidePoints& sides, const API_Coord& q);

// The segment of side A (or B) oriented against the wall's reference line
// from begin to end: a side left of it keeps its direction, one right of it
// is reversed, one on it follows the opposite side.
API_Sector WallSideSegment(const WallSidePoints& sides, bool sideA, const API_Coord& begin,
                           const API_Coord& end);
