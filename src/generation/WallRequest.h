// The wall request: one document that describes a host wall (its 3D body,
// reference line, skins and plan polygon) with the depth band of a
// reinforcement layer. The geometry library reads its text; the wall layer
// is worked out from its numbers.
#pragma once

#include "acapi/HostTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// One skin of a wall, from the outside face in.
struct WallSkin {
    double thickness = 0.0;
    int32_t core = 0; // 1 for the core skin
};

// What the host hands out about one wall, gathered for the request.
struct WallSnapshot {
    API_WallType wall{};
    int32_t bodyCount = 0; // bodies of the wall's 3D model; the request needs exactly one
    // The body in plan coordinates (its matrix and the model offset applied),
    // one unit normal per polygon, polygons as signed edge references with 0
    // between contours.
    std::vector<API_Coord3D> vertices;
    std::vector<API_EdgeType> edges;
    std::vector<std::vector<int32_t>> polygons;
    std::vector<API_Coord3D> normals;
    std::vector<WallSkin> composites;
    std::vector<double> polygon2d; // flat records: [0, x, y] or [1, x, y, cx, cy, r, a]
};

// The wall request: the snapshot and what is worked out of it for the
// geometry library, written once as compact JSON (no white space, keys in
// byte order, whole numbers below 2^53 without a fraction, others with 17
// significant digits).
struct WallRequest {
    WallSnapshot snapshot;
    int32_t wallType = 0;  // 0 straight band, 1 trapezoid, 2 polygonal, 3 curved band
    API_Coord origo{0, 0}; // the arc centre; written for wall type 3 only
};
WallRequest MakeWallRequest(WallSnapshot snapshot);

// Whether the request can be written: the wall is exactly one body and every
// number it holds is finite.
bool IsDescribed(const WallRequest& request);

// The compact document with the depth band. "{}" when the wall is not
// exactly one body or a value is not finite.
std::string WriteWallRequest(const WallRequest& request, double startDepth, double endDepth);
std::string WriteWallRequest(const WallSnapshot& wall, double startDepth, double endDepth);

// The document as the geometry library is sent it: with "internal" false.
// The request must be described; throws std::overflow_error for a depth
// that is not finite.
std::string WritePolygonRequest(const WallRequest& request, double startDepth, double endDepth);

// Fetches the wall into request; false when the wall cannot be described
// (the element is not a wall, cannot be fetched, its 3D model, skins or plan
// polygon cannot be read, it is not exactly one body or a value is not
// finite). Throws nothing; every memo and definition it fetched is given back.
bool ReadWallRequest(const API_Guid& wallGuid, WallRequest* request);

// Fetches the wall and writes its document into text ("{}" when the wall
// cannot be described, see ReadWallRequest). Throws nothing.
std::string& BuildWallGeometryJson(std::string& text, double startDepth, double endDepth,
                                   const API_Guid& wallGuid);

// Unit vector; (1, 0, 0) for a vector not longer than 1e-12.
API_Coord3D NormalizeVector3D(const API_Coord3D& v);

// Appends the wall's skins: its composite's skins (core when the flag word is
// exactly the core flag), or one core skin of the wall's thickness for a wall
// that is not composite. Nothing for a record that is not a wall; nothing,
// and false, for a composite that cannot be read.
bool GetWallComposites(const HostElementRecord& wall, std::vector<WallSkin>& skins);

// Appends the wall's plan polygon, its memo read against counts, as flat
// records (see WallSnapshot). Answers -7003 for a record that is not a wall,
// the memo service's code when the memo cannot be read, APIERR_BADPARS
// (nothing appended) when its handles do not hold the counts, else 0.
GSErrCode GetWallPolygonData(const HostElementRecord& wall, const API_Polygon& counts,
                             std::vector<double>& data);

// The centre of the arc from begin to end turning by angle: false with
// centre (0, 0) below 1e-5; the chord's midpoint within 1e-5 of a half turn.
bool ArcCentreFromChord(const API_Coord& begin, const API_Coord& end, double angle,
                        API_Coord& centre);
