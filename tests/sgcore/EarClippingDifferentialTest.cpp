// The ear clipping against the plain ring-walking clipping kept in
// ReferenceEarClipping.h, on random faces with many holes (fixed seeds):
// the same answer, the same triangles in the same order. The faces are the
// ones the searches find hard: openings in rows sharing their sill and head
// lines, walls lying either way and mirrored (holes bridging to one corner),
// grids of holes, holes touching the outline or each other, odd shapes on
// snapped coordinates, far from the origin or tiny, and tangled rings.
#include "RandomCaseCount.h"
#include "ReferenceEarClipping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

using sgkernel::ClipEars;
using sgkernel::Point2;
using sgkernel::Rings2;
using sgkernel::Triangle2;

namespace {

int CaseCount() {
    return 10 * sgtest::RandomCaseCount();
}

class Faces {
  public:
    explicit Faces(unsigned seed) : random_(seed) {}

    double Uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random_);
    }
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    bool Chance(double p) { return Uniform(0, 1) < p; }
    double Snap(double x, double step) { return std::round(x / step) * step; }

    // A rectangle, counter-clockwise or clockwise.
    static std::vector<Point2> Rect(double u0, double v0, double u1, double v1, bool clockwise) {
        if (clockwise)
            return {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
        return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    }

    // An outline whose foot bends at every point by about the smallest sine
    // of a corner that may be clipped, on either side of it.
    Rings2 ThinCorners() {
        const int count = Between(3, 40);
        const double step = Uniform(0.1, 2.0);
        const double bend = Uniform(0.5, 4.0) * 1e-9;
        std::vector<Point2> ring;
        for (int i = 0; i <= count; ++i)
            ring.push_back({i * step, step * Uniform(-bend, bend)});
        ring.push_back({count * step, Uniform(0.5, 3.0)});
        ring.push_back({Uniform(-1.0, 1.0), Uniform(0.5, 3.0)});
        return {ring};
    }

    // A wall with openings in rows: equal sills and heads, often equal
    // spacing, sometimes a second row, a door on the foot or an opening
    // touching the end.
    Rings2 WindowRows() {
        const int count = Between(2, 120);
        const double width = Snap(Uniform(0.2, 0.5), 0.05), gap = Snap(Uniform(0.05, 0.4), 0.05);
        const double sill = Snap(Uniform(0.3, 1.0), 0.1), height = Snap(Uniform(0.3, 1.2), 0.1);
        const bool twoRows = Chance(0.3), even = Chance(0.7);
        const double length = count * (width + gap) + gap;
        const double wallHeight = sill + height + (twoRows ? height + 0.6 : 0.4);
        Rings2 rings{Rect(0, 0, length, wallHeight, false)};
        if (Chance(0.3)) // points on the outline's straight runs
            rings[0] = {{0, 0},
                        {length / 2, 0},
                        {length, 0},
                        {length, wallHeight},
                        {length / 3, wallHeight},
                        {0, wallHeight}};
        double u = gap;
        for (int i = 0; i < count; ++i) {
            const double w = even ? width : Snap(Uniform(0.1, width), 0.05);
            const bool door = Chance(0.05);
            rings.push_back(
                Rect(u, door ? Snap(Uniform(0.05, 0.2), 0.05) : sill, u + w, sill + height, true));
            if (twoRows && Chance(0.8))
                rings.push_back(Rect(u, sill + height + 0.3, u + w, sill + 2 * height + 0.3, true));
            u += w + gap;
        }
        return rings;
    }

    // Holes in the cells of a grid, jittered on a coarse step, some as
    // triangles or diamonds, some touching a neighbour's corner.
    Rings2 HoleGrid() {
        const int columns = Between(2, 14), rows = Between(1, 8);
        const double cell = 1.0;
        Rings2 rings{Rect(0, 0, columns * cell + 0.5, rows * cell + 0.5, false)};
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                if (Chance(0.15))
                    continue;
                const double u0 = 0.5 + c * cell, v0 = 0.5 + r * cell;
                const double a = Snap(Uniform(0.0, 0.2), 0.125), b = Snap(Uniform(0.0, 0.2), 0.125);
                const double s = Chance(0.2) ? cell - 0.5 : Snap(Uniform(0.25, 0.45), 0.125);
                switch (Between(0, 2)) {
                case 0:
                    rings.push_back(Rect(u0 + a - 0.25, v0 + b - 0.25, u0 + a - 0.25 + s,
                                         v0 + b - 0.25 + s, true));
                    break;
                case 1:
                    rings.push_back({{u0 + a - 0.2, v0}, {u0 + a, v0 + s / 2}, {u0 + a + 0.1, v0}});
                    break;
                default:
                    rings.push_back({{u0 - s / 2, v0 + b},
                                     {u0, v0 + b + s / 2},
                                     {u0 + s / 2, v0 + b},
                                     {u0, v0 + b - s / 2}});
                }
            }
        return rings;
    }

    // A star-shaped outline of many corners with small holes near its
    // middle, some on snapped coordinates.
    Rings2 StarWithHoles() {
        const int corners = Between(8, 80);
        const double step = Chance(0.5) ? 0.25 : 0.0;
        std::vector<Point2> outline;
        for (int i = 0; i < corners; ++i) {
            const double angle = 2 * M_PI * i / corners;
            const double radius = Uniform(8, 12);
            Point2 p{radius * std::cos(angle), radius * std::sin(angle)};
            if (step > 0)
                p = {Snap(p.u, step), Snap(p.v, step)};
            outline.push_back(p);
        }
        Rings2 rings{outline};
        const int holes = Between(1, 40);
        for (int h = 0; h < holes; ++h) {
            const int k = h % 7, j = h / 7;
            const double u = -5.0 + 1.5 * k, v = -5.0 + 1.8 * j;
            const double s = Uniform(0.2, 0.6);
            if (Chance(0.5))
                rings.push_back({{u, v}, {u, v + s}, {u + s, v + s}, {u + s, v}});
            else
                rings.push_back({{u, v}, {u + s / 2, v + s}, {u + s, v}});
        }
        return rings;
    }

    // Holes whose leftmost corners lie on the outline's edges or on the
    // previous hole's corner (the bridge meets the ring at that corner).
    Rings2 TouchingHoles() {
        const int count = Between(2, 40);
        Rings2 rings{Rect(0, 0, count + 1.0, 4, false)};
        double v = 0;
        for (int i = 0; i < count; ++i) {
            const double previous = v;
            v = Snap(Uniform(0.5, 3.0), 0.5);
            if (i == 0 && Chance(0.5)) { // a point on the outline's left edge
                rings.push_back({{0, v + 0.25}, {0.5, v + 0.5}, {0.5, v}});
                continue;
            }
            double u = i + 0.5;
            if (i > 0 && Chance(0.04)) {
                u = i;
                v = previous + 0.5 <= 3.0 ? previous + 0.5 : previous - 0.5;
            }
            rings.push_back(Rect(u, v, u + 0.5, v + 0.5, true));
        }
        return rings;
    }

    // Rings of random points: often crossing themselves and each other.
    Rings2 Tangle() {
        Rings2 rings;
        const int count = Between(1, 12);
        for (int r = 0; r < count; ++r) {
            std::vector<Point2> ring;
            const int n = Between(3, 12);
            for (int i = 0; i < n; ++i)
                ring.push_back({Snap(Uniform(0, 10), 0.5), Snap(Uniform(0, 10), 0.5)});
            rings.push_back(ring);
        }
        return rings;
    }

    // Turns the face a quarter round, mirrors it or moves and scales it,
    // keeping every ring's running direction.
    Rings2 Place(Rings2 rings) {
        const int turn = Between(0, 3);
        const double scale = Chance(0.2) ? Uniform(1e-4, 1e4) : 1.0;
        const double shift = Chance(0.2) ? Uniform(-1e5, 1e5) : 0.0;
        for (auto& ring : rings) {
            for (Point2& p : ring) {
                Point2 q = p;
                if (turn == 1)
                    q = {-p.v, p.u};
                else if (turn == 2)
                    q = {-p.u, -p.v};
                else if (turn == 3)
                    q = {p.v, -p.u};
                p = {q.u * scale + shift, q.v * scale - shift};
            }
        }
        if (Chance(0.3)) { // mirrored, rings reversed to keep their directions
            for (auto& ring : rings) {
                for (Point2& p : ring)
                    p.u = -p.u;
                std::reverse(ring.begin(), ring.end());
            }
        }
        if (Chance(0.3)) // holes in another order
            std::shuffle(rings.begin() + 1, rings.end(), random_);
        return rings;
    }

  private:
    std::mt19937 random_;
};

std::string Describe(const Rings2& rings) {
    std::ostringstream out;
    out.precision(17);
    for (const auto& ring : rings) {
        out << "{";
        for (const Point2& p : ring)
            out << "{" << p.u << ", " << p.v << "}, ";
        out << "}\n";
    }
    return out.str();
}

struct Family {
    const char* name;
    Rings2 (Faces::*make)();
};

const Family kFamilies[] = {
    {"window rows", &Faces::WindowRows},
    {"hole grid", &Faces::HoleGrid},
    {"star with holes", &Faces::StarWithHoles},
    {"touching holes", &Faces::TouchingHoles},
    {"tangle", &Faces::Tangle},
    {"thin corners", &Faces::ThinCorners},
};

TEST(EarClippingDifferential, SameTrianglesAsTheRingWalk) {
    unsigned seed = 7000;
    for (const Family& family : kFamilies) {
        int clipped = 0;
        for (int i = 0; i < CaseCount(); ++i, ++seed) {
            Faces faces(seed);
            const Rings2 rings = faces.Place((faces.*family.make)());
            std::vector<Triangle2> expected, got;
            const bool expectedOk = reference_clipping::ReferenceClipEars(rings, expected);
            const bool ok = ClipEars(rings, got);
            ASSERT_EQ(ok, expectedOk) << family.name << " seed " << seed << "\n" << Describe(rings);
            ASSERT_EQ(got, expected) << family.name << " seed " << seed << "\n" << Describe(rings);
            clipped += ok;
        }
        // Many faces of the ordered families clip (touching holes often do
        // not), so the triangles compared are not just those of failures.
        if (family.make != &Faces::Tangle) {
            EXPECT_GT(clipped, CaseCount() / 5) << family.name;
        }
    }
}

} // namespace
