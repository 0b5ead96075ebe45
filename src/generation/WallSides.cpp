/*
 * Reads a wall's plan outline from the host and keeps its two long sides as four points, then
 * picks the side a click is nearer and that side's trimmed, oriented segment. ReadWallSidePoints
 * must fill the points before the pick or the segment uses them. ElementPolygon gives the
 * outline's handles back on each return.
 */
#include "generation/WallSides.h"

#include "generation/CountedMemoPolygon.h"
#include "generation/Plane2D.h"
#include "host/BestEffort.h"
#include "host/HostCalls.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Gives the outline's handles back on every way out.
class ElementPolygon {
  public:
    ElementPolygon() { std::memset(&poly_, 0, sizeof poly_); }
    ~ElementPolygon() { BestEffort(HostDisposeRecordHandles(&poly_)); }
    ElementPolygon(const ElementPolygon&) = delete;
    ElementPolygon& operator=(const ElementPolygon&) = delete;
    API_ElementPolygon* Get() { return &poly_; }

  private:
    API_ElementPolygon poly_;
};

} // namespace

WallSidePoints& CurrentWallSidePoints() {
    static WallSidePoints points;
    return points;
}

bool ReadWallSidePoints(const API_Guid& wall, const API_Coord& begin, const API_Coord& end,
                        WallSidePoints* sides) {
    ElementPolygon outline;
    outline.Get()->guid = wall;
    outline.Get()->typeID = API_WallID;
    if (HostGetElementPolygon(outline.Get()) != NoError)
        return false;
    const API_ElementPolygon& p = *outline.Get();
    // The sides are the corners alone: the arcs are not read.
    API_Polygon counts = p.poly;
    counts.nArcs = 0;
    CountedMemoPolygon read;
    if (!ReadCountedMemoPolygon(p.coords, p.pends, nullptr, counts, &read) || read.nCoords < 5 ||
        read.nContours < 1)
        return false;
    const API_Coord* c = read.coords;
    // Only c[1] to c[4] serve as corners, so the first contour must end at index 5.
    if (read.ends[1] != 5)
        return false;
    const double angle = AngleBetween2D(VectorBetween(c[1], c[2]), VectorBetween(begin, end));
    sides->s1 = c[1];
    // For a wall from (0,0) to (5,0) with corners (0,0), (5,0), (5,0.3), (0,0.3), c[1]c[2] is
    // parallel to it, so A is (0,0)-(5,0) and B is (0,0.3)-(5,0.3); otherwise A is c[1]c[4] and B
    // is c[2]c[3].
    if (angle < 0.002 || std::fabs(angle - Pi) < 0.002) {
        sides->s2 = c[2];
        sides->s3 = c[4];
        sides->s4 = c[3];
    } else {
        sides->s2 = c[4];
        sides->s3 = c[2];
        sides->s4 = c[3];
    }
    return true;
}

API_Sector PickWallSideSegment(const API_Coord& n0, const API_Coord& n1, const API_Coord& o0,
                               const API_Coord& o1) {
    const API_Sector near{n0, n1};
    const API_Coord f0 = ProjectPointToLine(o0, near);
    const API_Coord f1 = ProjectPointToLine(o1, near);
    const double length = PointDistance(n0, n1);
    API_Sector out;
    // For a near side (0,0)-(5,0) and another side (1,0.3)-(6,0.3), f0 is (1,0), 4 from n1 and
    // under 5, so it is kept; f1 is (6,0), 6 from n0, so n1 stays. The result is (1,0)-(5,0).
    out.s1 = length > PointDistance(f0, n1) ? f0 : n0;
    out.s2 = length > PointDistance(f1, n0) ? f1 : n1;
    return out;
}

bool ClickChoosesSideA(const WallSidePoints& s, const API_Coord& q) {
    const double dA = LineDistance(s.s1.x, s.s1.y, s.s2.x, s.s2.y, q.x, q.y);
    const double dB = LineDistance(s.s3.x, s.s3.y, s.s4.x, s.s4.y, q.x, q.y);
    return dB > dA;
}

API_Sector WallSideSegment(const WallSidePoints& s, bool sideA, const API_Coord& begin,
                           const API_Coord& end) {
    const double oA = Orientation2D(begin, end, s.s1);
    const double oB = Orientation2D(begin, end, s.s3);
    if (sideA) {
        const API_Sector seg = PickWallSideSegment(s.s1, s.s2, s.s3, s.s4);
        // Only s1's orientation counts here; below 1e-4 the other side decides, so oA 0 with oB
        // 0.3 reverses side A.
        const bool reverse = std::fabs(oA) < 1e-4 ? oB > 0 : oA < 0;
        return reverse ? ReverseSegment(seg) : seg;
    }
    const API_Sector seg = PickWallSideSegment(s.s3, s.s4, s.s1, s.s2);
    const bool reverse = std::fabs(oB) < 1e-4 ? oA > 0 : oB < 0;
    return reverse ? ReverseSegment(seg) : seg;
}
