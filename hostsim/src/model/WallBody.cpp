// A wall's body on a grid: stations along the reference line (facets of a
// curved wall and the jambs of its openings) and levels (base, top, sills and
// heads). Each cell of the grid runs through the thickness and is solid unless
// an opening covers it; the faces are the boundaries between solid and empty
// cells, merged where they share a plane.
#include "model/BodyBuilder.h"
#include "model/WallFrame.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

namespace hostsim {
namespace {

// One tolerance, in metres, serves both for refusing openings and for merging grid values.
constexpr double kTolerance = 1e-9;

// Openings are numbered from 1 in messages.
void Refuse(size_t opening, const std::string& what) {
    throw std::invalid_argument("wall: opening " + std::to_string(opening + 1) + " " + what);
}

void CheckOpenings(const WallShape& wall, double length) {
    const auto& openings = wall.openings;
    for (size_t i = 0; i < openings.size(); ++i) {
        const WallOpening& o = openings[i];
        if (!std::isfinite(o.begin) || !std::isfinite(o.width) || !std::isfinite(o.sill) ||
            !std::isfinite(o.height))
            Refuse(i, "has a value that is not finite");
        if (o.width <= kTolerance || o.height <= kTolerance)
            Refuse(i, "needs a positive width and height");
        if (o.begin < -kTolerance || o.begin + o.width > length + kTolerance)
            Refuse(i, "lies beyond the wall's length");
        if (o.sill < -kTolerance || o.sill + o.height > wall.height + kTolerance)
            Refuse(i, "lies beyond the wall's height");
        // An opening may reach the base or the top, but not both. Example: wall height 3, sill 0,
        // opening height 3 is refused.
        if (o.sill <= kTolerance && o.sill + o.height >= wall.height - kTolerance)
            Refuse(i, "cuts the wall through its whole height");
        if (o.begin <= kTolerance && o.begin + o.width >= length - kTolerance)
            Refuse(i, "cuts the wall through its whole length");
        for (size_t j = 0; j < i; ++j) {
            const WallOpening& p = openings[j];
            // Openings count as apart only with a gap greater than the tolerance. Example: p at 1
            // with width 1 and o at 2 give 2 > 2 + 1e-9 false, so the touch is refused.
            const bool apart = o.begin > p.begin + p.width + kTolerance ||
                               p.begin > o.begin + o.width + kTolerance ||
                               o.sill > p.sill + p.height + kTolerance ||
                               p.sill > o.sill + o.height + kTolerance;
            if (!apart)
                Refuse(i, "overlaps or touches opening " + std::to_string(j + 1));
        }
    }
}

// Sorted values with near neighbours merged.
std::vector<double> Merged(std::vector<double> values) {
    // Each value is compared with the last one kept, so near groups merge towards their smallest
    // value. Example: 0, 0.5e-9 and 1.2e-9 keep 0 and 1.2e-9.
    std::sort(values.begin(), values.end());
    std::vector<double> out;
    for (double v : values)
        if (out.empty() || v - out.back() > kTolerance)
            out.push_back(v);
    return out;
}

class WallGrid {
  public:
    // Builds stations s along the reference line and levels z: the ends, the facet stations of a
    // curved wall, and every opening's jambs, sill and head.
    WallGrid(const WallShape& wall, const WallFrame& frame) : wall_(wall), frame_(frame) {
        const double length = frame.Length();
        std::vector<double> s{0.0, length}, z{0.0, wall.height};
        if (frame.Curved()) {
            const int n = ArcFacets(wall.arcAngle);
            for (int k = 1; k < n; ++k)
                s.push_back(length * k / n);
        }
        for (const WallOpening& o : wall.openings) {
            s.push_back(std::clamp(o.begin, 0.0, length));
            s.push_back(std::clamp(o.begin + o.width, 0.0, length));
            z.push_back(std::clamp(o.sill, 0.0, wall.height));
            z.push_back(std::clamp(o.sill + o.height, 0.0, wall.height));
        }
        s_ = Merged(s);
        z_ = Merged(z);
        // A near group keeps its smallest value, so the last station or level could sit just below
        // length or height; these lines pin the ends exactly.
        s_.front() = 0.0;
        s_.back() = length;
        z_.front() = 0.0;
        z_.back() = wall.height;
    }

    int Strips() const { return static_cast<int>(s_.size()) - 1; }
    int Rows() const { return static_cast<int>(z_.size()) - 1; }

    // A cell outside the grid is empty.
    bool Solid(int strip, int row) const {
        if (strip < 0 || strip >= Strips() || row < 0 || row >= Rows())
            return false;
        // Opening edges are grid lines, so testing the cell's midpoint settles the whole cell.
        const double s = (s_[strip] + s_[strip + 1]) / 2, z = (z_[row] + z_[row + 1]) / 2;
        for (const WallOpening& o : wall_.openings)
            if (s > o.begin && s < o.begin + o.width && z > o.sill && z < o.sill + o.height)
                return false;
        return true;
    }

    int Vertex(BodyBuilder& body, WallSide side, int station, int level) {
        // Vertices are cached per side, station and level, so every face uses the same vertex
        // number at a corner and Finish sees the shared edges.
        const auto key = std::make_tuple(side == WallSide::Right ? 0 : 1, station, level);
        const auto found = vertices_.find(key);
        if (found != vertices_.end())
            return found->second;
        // The face offset depends on the level, which places the corners of slanted faces.
        const API_Coord p = frame_.At(s_[station], frame_.FaceOffset(side, z_[level]));
        const int v = body.AddVertex({p.x, p.y, wall_.baseLevel + z_[level]});
        vertices_.emplace(key, v);
        return v;
    }

    // Outward horizontal direction of a long face over strips [first, last].
    API_Coord3D FaceOutward(WallSide side, int first, int last) const {
        // Uses the tangent at the middle of the span. For a straight wall the tangent is the same
        // everywhere.
        const API_Coord t = frame_.Tangent((s_[first] + s_[last + 1]) / 2);
        const double m = side == WallSide::Right ? 1.0 : -1.0;
        // Right of the tangent for the right face, left for the left. Example: tangent (1,0) gives
        // (0,-1,0) on the right face.
        return {m * t.y, -m * t.x, 0};
    }

    API_Coord3D Along(int station) const {
        const API_Coord t = frame_.Tangent(s_[station]);
        return {t.x, t.y, 0};
    }

  private:
    const WallShape& wall_;
    const WallFrame& frame_;
    std::vector<double> s_, z_;
    std::map<std::tuple<int, int, int>, int> vertices_;
};

// The boundary loops of the solid cells of strips [first, last] on one long
// face: each cell's border, with the edges two cells share cancelled.
std::vector<std::vector<int>> FaceLoops(WallGrid& grid, BodyBuilder& body, WallSide side, int first,
                                        int last) {
    // Holds the directed edges still on the boundary, keyed by their ends.
    std::map<std::pair<int, int>, int> next; // directed edge: from -> to
    auto addEdge = [&](int a, int b) {
        // An edge shared by two solid cells arrives once in each direction and cancels out.
        const auto reverse = next.find({b, a});
        if (reverse != next.end())
            next.erase(reverse);
        else
            next[{a, b}] = b;
    };
    for (int i = first; i <= last; ++i)
        for (int j = 0; j < grid.Rows(); ++j) {
            if (!grid.Solid(i, j))
                continue;
            // Corner order is the same on both sides; AddFace sets the orientation later.
            const int c[4] = {grid.Vertex(body, side, i, j), grid.Vertex(body, side, i + 1, j),
                              grid.Vertex(body, side, i + 1, j + 1),
                              grid.Vertex(body, side, i, j + 1)};
            for (int k = 0; k < 4; ++k)
                addEdge(c[k], c[(k + 1) % 4]);
        }
    std::map<int, int> from;
    // A vertex with two outgoing boundary edges is a pinch where openings meet only at a corner.
    for (const auto& e : next)
        if (!from.emplace(e.first.first, e.second).second)
            throw std::invalid_argument("wall: openings meet at a corner");
    std::vector<std::vector<int>> loops;
    // Every remaining vertex has exactly one edge in and one out, so each walk closes into a loop.
    while (!from.empty()) {
        std::vector<int> loop;
        int v = from.begin()->first;
        while (from.count(v)) {
            loop.push_back(v);
            const int w = from[v];
            from.erase(v);
            v = w;
        }
        loops.push_back(std::move(loop));
    }
    return loops;
}

} // namespace

ElementBody WallBody(const WallShape& wall) {
    const WallFrame frame(wall);
    if (!std::isfinite(wall.height) || wall.height <= 0)
        throw std::invalid_argument("wall: height must be positive");
    if (!std::isfinite(wall.baseLevel))
        throw std::invalid_argument("wall: baseLevel must be finite");
    // The faces are planar, so checking at the base and the top covers the whole height.
    for (double z : {0.0, wall.height}) {
        const double right = frame.FaceOffset(WallSide::Right, z);
        const double left = frame.FaceOffset(WallSide::Left, z);
        if (right - left <= kTolerance)
            throw std::invalid_argument("wall: the slanted faces cross");
        if (frame.Curved() && (frame.RadiusAt(right) <= 0 || frame.RadiusAt(left) <= 0))
            throw std::invalid_argument("wall: a face's radius is not positive");
    }
    CheckOpenings(wall, frame.Length());

    WallGrid grid(wall, frame);
    BodyBuilder body;
    const int strips = grid.Strips(), rows = grid.Rows();

    // The long faces: one plane for a straight wall, one per facet of a
    // curved wall.
    for (WallSide side : {WallSide::Right, WallSide::Left}) {
        // A straight wall's long face spans every strip as one face; a curved wall has one face
        // per facet strip.
        const int step = frame.Curved() ? 1 : strips;
        for (int first = 0; first < strips; first += step) {
            const int last = first + step - 1;
            auto loops = FaceLoops(grid, body, side, first, last);
            const API_Coord3D outward = grid.FaceOutward(side, first, last);
            if (frame.Curved()) {
                // A facet that an opening crosses falls into separate faces.
                for (auto& loop : loops)
                    body.AddFace({std::move(loop)}, outward);
            } else {
                // The loops are the notched outline plus one hole per opening that does not reach
                // the wall's edge; AddFace takes the largest as the outline.
                body.AddFace(std::move(loops), outward);
            }
        }
    }

    // Level faces (base, top, sills, heads): runs of strips at one level.
    for (int j = 0; j <= rows; ++j) {
        int i = 0;
        while (i < strips) {
            // Compares the cell below with the cell above; cells outside the grid are empty.
            // Example: at j = 0 the cell below is empty, so a solid cell above gives -1, the base,
            // facing down. At a sill, solid below and open above gives 1.
            const int kind = int(grid.Solid(i, j - 1)) - int(grid.Solid(i, j)); // 1 faces up
            int end = i;
            while (end + 1 < strips &&
                   int(grid.Solid(end + 1, j - 1)) - int(grid.Solid(end + 1, j)) == kind)
                ++end;
            if (kind != 0) {
                std::vector<int> loop;
                // Runs along the right face, then back along the left, closing the level strip
                // across the thickness.
                for (int k = i; k <= end + 1; ++k)
                    loop.push_back(grid.Vertex(body, WallSide::Right, k, j));
                for (int k = end + 1; k >= i; --k)
                    loop.push_back(grid.Vertex(body, WallSide::Left, k, j));
                body.AddFace({loop}, {0, 0, double(kind)});
            }
            i = end + 1;
        }
    }

    // Cross faces (end caps, jambs): runs of rows at one station.
    for (int k = 0; k <= strips; ++k) {
        int j = 0;
        while (j < rows) {
            // Compares the strip behind the station with the one ahead. Where both are solid, as
            // at the inner facet stations of a curved wall, no face is made.
            const int kind = int(grid.Solid(k - 1, j)) - int(grid.Solid(k, j)); // 1 faces forward
            int end = j;
            while (end + 1 < rows &&
                   int(grid.Solid(k - 1, end + 1)) - int(grid.Solid(k, end + 1)) == kind)
                ++end;
            if (kind != 0) {
                std::vector<int> loop;
                for (int l = j; l <= end + 1; ++l)
                    loop.push_back(grid.Vertex(body, WallSide::Right, k, l));
                for (int l = end + 1; l >= j; --l)
                    loop.push_back(grid.Vertex(body, WallSide::Left, k, l));
                const API_Coord3D t = grid.Along(k);
                body.AddFace({loop}, {kind * t.x, kind * t.y, 0});
            }
            j = end + 1;
        }
    }
    // Finish removes the extra grid points, such as a jamb station on a top edge with no opening
    // below it, where the two neighbours lie in line.
    return body.Finish();
}

} // namespace hostsim
