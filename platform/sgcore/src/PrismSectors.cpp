/*
 * Tests whether a mesh is an extruded polygon of n = 2m corners that splits into m-1 convex
 * quadrilateral sectors, and if so describes each sector by its bounding half-spaces. SplitPrism
 * checks the faces (two n-corner caps and quadrilateral sides), finds the side face under each top
 * edge through sorted edge keys, and measures the extrusion vector. It then projects the top into
 * its own plane. It looks for a starting corner from which each pairing of corners k, k+1, n-2-k
 * and n-1-k is convex, using ConvexQuad, and checks that the outline is simple, using
 * SimplePolygon. Finally it builds the diagonal planes between neighbouring sectors and the six
 * planes of each sector.
 */
#include "PrismSectors.h"

#include "EdgeKey.h"
#include "KeyedFaceSort.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace sgkernel {
namespace {

struct Point2D {
    double x, y;
};

// Strictly convex and counter-clockwise.
bool ConvexQuad(const Point2D& a, const Point2D& b, const Point2D& c, const Point2D& d) {
    const Point2D p[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
        const Point2D& o = p[i];
        const Point2D& s = p[(i + 1) % 4];
        const Point2D& t = p[(i + 2) % 4];
        const double ex = s.x - o.x, ey = s.y - o.y, fx = t.x - s.x, fy = t.y - s.y;
        const double cross = ex * fy - ey * fx;
        // Written as a negation so that a NaN cross product also fails.
        if (!(cross > 0.0))
            return false;
        // Twice the bound by the squares is surely clear of it; closer
        // calls are measured exactly.
        const double e2 = ex * ex + ey * ey, f2 = fx * fx + fy * fy;
        // Squaring cross > 2e-9·|e|·|f| gives cross² > 4e-18·e2·f2, which is twice the exact bound
        // tested below and so passes without calling hypot.
        if (e2 > 1e-100 && f2 > 1e-100 && cross * cross > 4e-18 * e2 * f2)
            continue;
        // An edge pair whose turn is smaller than 1e-9 of the product of the edge lengths counts
        // as straight and is refused.
        if (!(cross > 1e-9 * std::hypot(ex, ey) * std::hypot(fx, fy)))
            return false;
    }
    return true;
}

double Cross(const Point2D& o, const Point2D& a, const Point2D& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Whether p lies within eps of segment ab.
bool NearSegment(const Point2D& p, const Point2D& a, const Point2D& b, double eps) {
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double len2 = ex * ex + ey * ey;
    // A zero-length segment takes t = 0, so the distance is measured to a.
    double t = len2 > 0 ? ((p.x - a.x) * ex + (p.y - a.y) * ey) / len2 : 0.0;
    // Clamping t to 0..1 measures to the nearest endpoint when the projection falls outside the
    // segment.
    t = std::max(0.0, std::min(1.0, t));
    const double dx = p.x - a.x - t * ex, dy = p.y - a.y - t * ey;
    // Twice eps away by the square is surely no nearer than eps; closer
    // calls are measured exactly.
    if (dx * dx + dy * dy > 4.0 * eps * eps)
        return false;
    return std::hypot(dx, dy) < eps;
}

// Whether segments ab and cd cross or come within eps of each other.
bool SegmentsMeet(const Point2D& a, const Point2D& b, const Point2D& c, const Point2D& d,
                  double eps) {
    const double o1 = Cross(a, b, c), o2 = Cross(a, b, d);
    const double o3 = Cross(c, d, a), o4 = Cross(c, d, b);
    // Only a proper crossing, with each segment's ends strictly on opposite sides of the other, is
    // decided here; touching, collinear and near cases fall through to the distance tests.
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
        return true;
    return NearSegment(c, a, b, eps) || NearSegment(d, a, b, eps) || NearSegment(a, c, d, eps) ||
           NearSegment(b, c, d, eps);
}

// Whether the closed polygon's edges meet only where neighbours share a
// corner. Edges are swept in order of their lowest x, so that only edges
// whose x ranges overlap are compared.
bool SimplePolygon(const std::vector<Point2D>& p) {
    const std::size_t n = p.size();
    double lo[2] = {p[0].x, p[0].y}, hi[2] = {p[0].x, p[0].y};
    for (const Point2D& q : p) {
        lo[0] = std::min(lo[0], q.x);
        lo[1] = std::min(lo[1], q.y);
        hi[0] = std::max(hi[0], q.x);
        hi[1] = std::max(hi[1], q.y);
    }
    // The tolerance scales with the bounding-box diagonal; for example, a 3 by 4 box gives eps =
    // 5e-9.
    const double eps = 1e-9 * std::hypot(hi[0] - lo[0], hi[1] - lo[1]);
    std::vector<std::size_t> order(n);
    // The x range of each edge.
    std::vector<double> lowX(n), highX(n);
    for (std::size_t i = 0; i < n; ++i) {
        order[i] = i;
        lowX[i] = std::min(p[i].x, p[(i + 1) % n].x);
        highX[i] = std::max(p[i].x, p[(i + 1) % n].x);
    }
    auto minX = [&](std::size_t e) { return lowX[e]; };
    auto maxX = [&](std::size_t e) { return highX[e]; };
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return lowX[a] < lowX[b]; });
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t e = order[i];
        const Point2D& a = p[e];
        const Point2D& b = p[(e + 1) % n];
        // Since order is sorted by lowX, once an edge starts beyond e's high x plus eps, every
        // later one does too, so the inner loop stops there.
        for (std::size_t j = i + 1; j < n && minX(order[j]) <= maxX(e) + eps; ++j) {
            const std::size_t f = order[j];
            const Point2D& c = p[f];
            const Point2D& d = p[(f + 1) % n];
            // Neighbouring edges always touch at their shared corner, so SegmentsMeet would always
            // report them; only a fold back along the same line is refused.
            if (f == (e + 1) % n || e == (f + 1) % n) {
                // Neighbours share a corner; they must not fold back onto each other.
                const Point2D& shared = f == (e + 1) % n ? b : a;
                const Point2D& u = f == (e + 1) % n ? a : b;
                const Point2D& v = f == (e + 1) % n ? d : c;
                const double cross = Cross(shared, u, v);
                const double dot =
                    (u.x - shared.x) * (v.x - shared.x) + (u.y - shared.y) * (v.y - shared.y);
                // A near-zero cross product with a positive dot means that u and v leave the
                // shared corner in the same direction, so the two edges overlap.
                if (std::abs(cross) <= eps * std::hypot(u.x - shared.x, u.y - shared.y) && dot > 0)
                    return false;
                continue;
            }
            if (SegmentsMeet(a, b, c, d, eps))
                return false;
        }
    }
    return true;
}

HalfSpace Reversed(const HalfSpace& h) {
    // Negating both the normal and the offset keeps the same plane but bounds the other side of
    // it; the origin stays the same.
    return {h.normal.Reversed(), -h.offset, h.origin};
}

} // namespace

bool SplitPrism(const PolyMesh& prism, int originBase, PrismSectors& out) {
    const int faceCount = static_cast<int>(prism.faces.size());
    const int n = faceCount - 2;
    // Two faces are the caps, so n is the corner count; for example, 8 faces give n = 6 and m = 3.
    if (n < 6 || n % 2 != 0)
        return false;
    int caps[2] = {-1, -1}, capCount = 0;
    // The side face of each edge: the last face met that runs along it.
    std::vector<KeyedFace> sideOf;
    sideOf.reserve(4 * static_cast<std::size_t>(n));
    for (int f = 0; f < faceCount; ++f) {
        const MeshFace& face = prism.faces[f];
        if (face.loops.size() != 1 || face.origin < 0)
            return false;
        const MeshLoop& loop = face.loops[0];
        // Because n is at least 6, a cap loop can never be taken for a four-corner side.
        if (static_cast<int>(loop.size()) == n) {
            if (capCount == 2)
                return false;
            caps[capCount++] = f;
        } else if (loop.size() == 4) {
            for (std::size_t i = 0; i < 4; ++i)
                sideOf.emplace_back(EdgeKey(loop[i], loop[(i + 1) % 4]), f);
        } else {
            return false;
        }
    }
    if (capCount != 2)
        return false;
    const MeshFace& top = prism.faces[caps[0]];
    const MeshFace& bottom = prism.faces[caps[1]];
    // The caps must face almost exactly opposite ways.
    if (!(top.normal.Dot(bottom.normal) < -1.0 + 1e-12))
        return false;
    const MeshLoop& loop = top.loops[0];

    // The side face of each edge of the top, and the direction of extrusion.
    SortKeyedFaces(sideOf);
    std::vector<int> side(n);
    for (int i = 0; i < n; ++i) {
        const std::uint64_t key = EdgeKey(loop[i], loop[(i + 1) % n]);
        auto after = std::upper_bound(
            sideOf.begin(), sideOf.end(), key,
            [](std::uint64_t k, const std::pair<std::uint64_t, int>& e) { return k < e.first; });
        // A top edge with no quadrilateral along it means the mesh is not this prism shape.
        if (after == sideOf.begin() || std::prev(after)->first != key)
            return false;
        // std::prev(after) is the last entry with this key.
        side[i] = std::prev(after)->second;
    }
    const MeshLoop& firstSide = prism.faces[side[0]].loops[0];
    std::size_t at = 0;
    while (at < 4 && firstSide[at] != loop[0])
        ++at;
    if (at == 4)
        return false;
    // The corner after loop[0] on the first side face gives d, the edge leaving the top, which is
    // taken as the extrusion vector.
    const gp_XYZ d = prism.points[firstSide[(at + 1) % 4]] - prism.points[loop[0]];
    const double length = d.Modulus();
    // d must point against the top's normal, by more than a relative 1e-9.
    if (!(d.Dot(top.normal) < -1e-9 * length))
        return false;
    // Every side face must run along d, so its normal must be perpendicular to d within the same
    // relative tolerance.
    for (int i = 0; i < n; ++i)
        if (std::abs(prism.faces[side[i]].normal.Dot(d)) > 1e-9 * length)
            return false;

    // The top's corners in its own plane, counter-clockwise.
    const Plane2D plane(top.normal);
    const gp_XYZ origin = prism.points[loop[0]];
    std::vector<Point2D> p(n);
    for (int i = 0; i < n; ++i) {
        const gp_XYZ rel = prism.points[loop[i]] - origin;
        p[i] = {rel.Dot(plane.u), rel.Dot(plane.v)};
    }
    const int m = n / 2;
    int start = -1;
    // Each rotation r is tried as corner 0. With n = 6, the quadrilaterals are corners (0,1,4,5)
    // and (1,2,3,4), which gives m-1 = 2 sectors.
    for (int r = 0; r < n && start < 0; ++r) {
        auto q = [&](int k) { return p[(r + k) % n]; };
        bool convex = true;
        for (int k = 0; k + 2 <= m && convex; ++k)
            convex = ConvexQuad(q(k), q(k + 1), q(n - 2 - k), q(n - 1 - k));
        if (convex)
            start = r;
    }
    // Convex quadrilaterals alone may still overlap one another (a ring that
    // reaches round onto itself); they are disjoint when the outline is simple.
    if (start < 0 || !SimplePolygon(p))
        return false;
    // Maps a corner counted from start to its position in the top loop.
    auto q = [&](int k) { return (start + k) % n; };

    // Internal plane origins are numbered after those of the prism's faces.
    out.internalFrom = originBase + faceCount;
    std::vector<HalfSpace> diagonals;
    diagonals.reserve(m);
    // There are m-2 diagonals. Diagonal k runs from corner k+1 to corner n-2-k and separates
    // sector k from sector k+1; with n = 6 the only one joins corners 1 and 4.
    for (int k = 0; k + 3 <= m; ++k) {
        const gp_XYZ a = prism.points[loop[q(k + 1)]];
        const gp_XYZ e = prism.points[loop[q(n - 2 - k)]] - a;
        gp_XYZ normal = e.Crossed(d);
        // The normal is zero when the diagonal has no length or lies along d.
        if (!(normal.Modulus() > 0.0))
            return false;
        normal.Normalize();
        // Orienting each normal by e × top normal gives every diagonal the same sense, so sector k
        // uses diagonals[k] and sector k+1 uses it reversed.
        if (normal.Dot(e.Crossed(top.normal)) < 0.0)
            normal.Reverse();
        diagonals.push_back({normal, normal.Dot(a), out.internalFrom + k});
    }
    auto sidePlane = [&](int k) { return FacePlane(prism, prism.faces[side[q(k)]], originBase); };
    out.between = diagonals;
    out.sectors.clear();
    out.corners.clear();
    out.sectors.reserve(m);
    out.corners.reserve(m);
    // The sector planes are, in order: side k; then the next diagonal, or side m-1 for the last
    // sector; then side n-2-k; then the previous diagonal reversed, or side n-1 for the first
    // sector; and then the top and bottom caps.
    for (int k = 0; k + 2 <= m; ++k) {
        out.corners.push_back({prism.points[loop[q(k)]], prism.points[loop[q(k + 1)]],
                               prism.points[loop[q(n - 2 - k)]], prism.points[loop[q(n - 1 - k)]]});
        std::vector<HalfSpace> planes;
        planes.reserve(6);
        planes.push_back(sidePlane(k));
        planes.push_back(k + 2 == m ? sidePlane(m - 1) : diagonals[k]);
        planes.push_back(sidePlane(n - 2 - k));
        planes.push_back(k == 0 ? sidePlane(n - 1) : Reversed(diagonals[k - 1]));
        planes.push_back(FacePlane(prism, top, originBase));
        planes.push_back(FacePlane(prism, bottom, originBase));
        out.sectors.push_back(std::move(planes));
    }
    return true;
}

} // namespace sgkernel
