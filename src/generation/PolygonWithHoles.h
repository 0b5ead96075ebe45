// The plane polygon that carries a reinforcement object's outline from its
// source (an element memo, or the geometry library's answer) through moves,
// turns and scales into the object's "et_coords" parameter.
#pragma once

#include "GS/Array.h"
#include "acapi/HostTypes.h"
#include "generation/CountedMemoPolygon.h"

#include <cstdint>

// Vertex flags, parallel to the vertices (outer's first, then each hole's).
constexpr double VertexFlag_Source = 0.0;   // a vertex of the source polygon
constexpr double VertexFlag_ArcStart = 1.0; // a vertex at which a subdivided arc starts
constexpr double VertexFlag_OnArc = 2.0;    // a point generated on an arc

// Name of the outline parameter.
constexpr const char* EtCoordsName = "et_coords";

class PolygonWithHoles {
  public:
    using Contour = GS::Array<API_Coord>;

    PolygonWithHoles() = default;

    // Contours are stored open: the first vertex is not repeated.
    const Contour& GetOuter() const { return outer; }
    const GS::Array<Contour>& GetHoles() const { return holes; }
    uint16_t GetArcResolution() const { return arcResolution; }

    void AddPoint(const API_Coord& point);
    // Appends the contour as a new hole and leaves the argument empty.
    void AddHole(Contour& contour);
    // The vertex count of hole i.
    uint32_t GetContourVertexCount(uint32_t i) const;

    // Shoelace area, positive for a counter-clockwise contour.
    static double SignedArea(const Contour& contour);

    // Appends the memo coordinates first .. end - 1 (numbered from 1) to
    // contour, each arc that starts at one of them followed by the points
    // that split it into arcResolution steps per full turn; one flag per
    // point appended to flags.
    void SubdivideArcs(const CountedMemoPolygon& memo, int32_t first, int32_t end, Contour& contour,
                       GS::Array<double>& flags) const;

    // Rebuilds the polygon from a memo polygon (coords, pends, parcs) of the
    // element record's counts: the first contour outer, the others holes,
    // arcs subdivided, memo coordinate 1 moved to the origin, every contour
    // counter-clockwise. The vertex flags are appended to flags (empty on
    // entry). False, the polygon empty, when the memo holds no polygon or
    // its handles cannot be read against the counts.
    bool BuildFromMemo(const HostElementMemo& memo, const API_Polygon& counts,
                       GS::Array<double>& flags);

    void Translate(double dx, double dy);
    // Turns every vertex about the origin, counter-clockwise in radians.
    void Rotate(double angle);
    void Scale(double sx, double sy);
    // Vertex j of hole i := that vertex - v.
    void OffsetHoleVertex(uint32_t i, uint32_t j, const API_Coord& v);
    // x of vertex j of hole i := a.x - b.x - x; y unchanged.
    void SetHoleVertexX(uint32_t i, uint32_t j, const API_Coord& a, const API_Coord& b);

    // Writes the polygon into the first "et_coords" record of the
    // parameter handle (API_AddParType records): one row (flag, x, y) per
    // vertex, and per contour a closing row (-1, first vertex). The plain
    // writer puts 0 in every flag; the other takes the flags in vertex order
    // and leaves them empty (a missing flag counts as 0). Answer NoError;
    // RfObjectParameters::ParamMissing without such a record,
    // ParamRefused when it holds no number array, or the host's code when
    // the array cannot be resized (nothing written then).
    GSErrCode WriteEtCoords(GSHandle params) const;
    GSErrCode WriteEtCoordsWithFlags(GSHandle params, GS::Array<double>& flags) const;

  private:
    GSErrCode WriteRows(GSHandle params, const GS::Array<double>* flags) const;

    template <typename Change> void ForEachVertex(Change&& change);

    Contour outer;
    GS::Array<Contour> holes;
    uint16_t arcResolution = 64;
};

// Reverses the flags after the first one (the first stays first); two
// flags or fewer stay as they are.
void ReverseVertexFlags(GS::Array<double>& flags);
