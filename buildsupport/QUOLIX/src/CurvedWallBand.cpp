/*
 * Builds the solid band that cuts one layer out of a curved wall, as a ring about the arc centre
 * that follows the facets of the wall's body. BuildCurvedBand chains the free functions in order:
 * it picks body vertices on the outer radius, settles the direction of the arc, measures the facet
 * step, and sorts the rim points. It then measures how far the wall's ends reach past the rim,
 * lays a polyline on the radius, and pulls it inward by the layer depths into a closed section.
 * AngleOrder keys points by angle for both the step histogram and the rim sort.
 */
#include "CurvedWallBand.h"

#include "JsonRead.h"
#include "PlanContour.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace quolix {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kTwoDegrees = 0.03490658503988659;
constexpr double kSnapAngle = 8.726646259971648e-5;    // 0.005 degrees
constexpr double kBucketWidth = 0.0008726646259971648; // 0.05 degrees
// Plan distance within which a vertex counts as lying on the outer radius; ReachPastRim also skips
// points this close to the centre, whose angle means nothing.
constexpr double kRimTolerance = 0.01;
constexpr double kDuplicateDistance = 0.02;

// Maps any finite angle into [0, 2 pi); for example -pi/2 becomes 3 pi/2 and 7 pi becomes pi.
double Wrap(double angle) {
    return angle - std::floor(angle / kTwoPi) * kTwoPi;
}

// Angles of rim points relative to the wall's start angle.
class AngleOrder {
  public:
    // The wall is full when the unwrapped end - start is 2 pi within kSnapAngle; wrapped values
    // could not tell a full turn from none.
    AngleOrder(double startAngle, double endAngle)
        : start_(Wrap(startAngle)), span_(Wrap(endAngle - startAngle)),
          full_(std::fabs(endAngle - startAngle - kTwoPi) < kSnapAngle) {}

    double Rel(const SG_POINT& p, bool wrapNearFull) const {
        const double angle = std::atan2(p.y, p.x);
        if (!full_) {
            // Measured from the middle of the span, so that a point a little
            // before the start (a mitred end) comes first, not last.
            const double half = span_ / 2;
            // Result lies in [half - pi, half + pi); with a 90 degree span, a point 5 degrees
            // before the start gives Wrap(-5 - 45 + 180) - 180 + 45 = -5 degrees.
            return Wrap(Wrap(angle) - start_ - half + kTwoPi / 2) - kTwoPi / 2 + half;
        }
        const double rel = Wrap(Wrap(angle) - start_);
        if (wrapNearFull && !full_ && std::fabs(rel - kTwoPi) < kSnapAngle)
            return 0.0;
        return rel;
    }

    void Sort(std::vector<SG_POINT>& points, bool wrapNearFull) const {
        std::vector<std::pair<double, SG_POINT>> keyed;
        keyed.reserve(points.size());
        for (const SG_POINT& p : points)
            keyed.emplace_back(Rel(p, wrapNearFull), p);
        // Stable, so points with equal keys keep their input order and the first of them survives
        // the duplicate pass.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        points.clear();
        // Only neighbours in angle order are compared, each against the last point kept.
        for (const auto& k : keyed)
            if (points.empty() ||
                sgSpaceMath::PointsDistance(points.back(), k.second) >= kDuplicateDistance)
                points.push_back(k.second);
    }

  private:
    double start_;
    double span_;
    bool full_;
};

// Step histogram: steps within 0.05 degrees share the bucket of the first.
struct AngleKeyLess {
    // Keys closer than one bucket width compare equivalent, so emplace finds the existing bucket
    // and the count goes to the first step seen there.
    bool operator()(double a, double b) const { return a < b - kBucketWidth; }
};

} // namespace

double PolarAngle(const SG_POINT& centre, const SG_POINT& point) {
    return Wrap(std::atan2(point.y - centre.y, point.x - centre.x));
}

// Walks the records by their leading code: a 0 record spans 3 entries, a 1 record spans 7 with its
// radius at offset 5, and anything else advances by one entry.
double OuterRadius(const picojson::array& polygon2d) {
    double radius = std::numeric_limits<double>::lowest();
    size_t i = 0;
    while (i < polygon2d.size()) {
        // get<double> raises picojson's type error when the entry is not a number.
        const std::optional<int32_t> code = TryTruncateToInt32(polygon2d[i].get<double>());
        if (code && *code == 0) {
            i += 3;
        } else if (code && *code == 1) {
            if (i + 5 < polygon2d.size())
                radius = std::max(radius, polygon2d[i + 5].get<double>());
            i += 7;
        } else {
            i += 1;
        }
    }
    // With no arc record, RimPoints matches nothing and BuildCurvedBand answers none.
    return radius;
}

std::vector<SG_POINT> RimPoints(const std::vector<SG_POINT>& vertices, const SG_POINT& centre,
                                double radius) {
    std::vector<SG_POINT> rim;
    for (const SG_POINT& v : vertices) {
        const double dx = v.x - centre.x, dy = v.y - centre.y;
        if (std::fabs(std::sqrt(dx * dx + dy * dy) - radius) < kRimTolerance)
            rim.push_back({dx, dy, 0.0});
    }
    return rim;
}

void SortRimPoints(std::vector<SG_POINT>& points, double startAngle, double endAngle) {
    AngleOrder(startAngle, endAngle).Sort(points, true);
}

double DominantAngularStep(std::vector<SG_POINT> points, double startAngle, double endAngle) {
    AngleOrder(startAngle, endAngle).Sort(points, false);

    std::map<double, int32_t, AngleKeyLess> histogram;
    double largest = 0.0;
    bool counted = false;
    for (size_t i = 0; i + 2 < points.size(); ++i) {
        const double a = Wrap(std::atan2(points[i].y, points[i].x));
        const double b = Wrap(std::atan2(points[i + 1].y, points[i + 1].x));
        // Takes the shorter way between neighbours, so each step lies in [0, pi].
        double e = Wrap(b - a);
        if (e > kTwoPi / 2)
            e = Wrap(a - b);
        histogram.emplace(e, 0).first->second += 1;
        if (!counted || e > largest)
            largest = e;
        counted = true;
    }
    if (!counted)
        return 0.0;

    double step = largest;
    // A largest step seen only once is an outlier. Steps 2, 2, 2 and 5 degrees give 5 with a count
    // of 1, so the bucket at 2 (count 3) wins. Among equal counts the first, smallest bucket is
    // kept.
    if (histogram.find(largest)->second == 1) {
        auto best = histogram.begin();
        for (auto it = histogram.begin(); it != histogram.end(); ++it)
            if (it->second > best->second)
                best = it;
        if (best->second > 1)
            step = best->first;
    }
    return step;
}

int ArcPoints(const SG_POINT& first, const SG_POINT& last, double radius, double step,
              std::vector<SG_POINT>& points, double before, double after) {
    points.clear();
    const double a0 = Wrap(std::atan2(first.y, first.x));
    // a1 is never below a0: it is a0 plus the counter-clockwise sweep to last.
    const double a1 = a0 + Wrap(Wrap(std::atan2(last.y, last.x)) - a0);
    const double start = a0 - before, end = a1 + after;
    // Inner points lie at odd half steps from the first rim point, on both
    // sides of it, and keep half a degree from the ends.
    const double forward = end - kHalfDegree - a0;
    const double backward = before - kHalfDegree;

    // With a0 = 0, last at 10 degrees, no reach and a 2 degree step: forward = 9.5 and backward =
    // -0.5. Inner points go at 1, 3, 5, 7 and 9, between 0 and 10, with -2 and 12 outside, for 9
    // points in all.
    if (!(step / 2 >= forward) || !(step / 2 >= backward)) {
        // Inner points needed: the step must reach the ends within the cap.
        if (!(step > 0) || !std::isfinite(step) ||
            (std::max(forward, backward) - step / 2) / step > kMaxArcPoints)
            return 0;
    }

    auto add = [&](double angle) {
        points.push_back({radius * std::cos(angle), radius * std::sin(angle), 0.0});
    };
    // Points run in increasing angle: the outer guard, the start, the backward points
    // nearest-last, the forward points, the end, and the far guard.
    add(start - kTwoDegrees);
    add(start);
    int behind = 0;
    // The bound keeps the count loop finite even if the cap check above was skipped.
    while (behind <= kMaxArcPoints && step / 2 + behind * step < backward)
        ++behind;
    for (int i = behind - 1; i >= 0; --i)
        add(a0 - (step / 2 + i * step));
    for (int i = 0; i <= kMaxArcPoints; ++i) {
        const double offset = step / 2 + i * step;
        if (!(offset < forward))
            break;
        add(a0 + offset);
    }
    add(end);
    add(end + kTwoDegrees);
    return static_cast<int>(points.size());
}

bool RunsClockwise(const std::vector<SG_POINT>& rim, double startAngle, double endAngle) {
    const double start = Wrap(startAngle);
    const double ccw = Wrap(endAngle - startAngle);
    int ccwSide = 0, cwSide = 0;
    for (const SG_POINT& p : rim) {
        const double rel = Wrap(Wrap(std::atan2(p.y, p.x)) - start);
        // Points within half a degree of either end count on neither side; a tie answers
        // counter-clockwise.
        if (rel > kHalfDegree && rel < ccw - kHalfDegree)
            ++ccwSide;
        else if (rel > ccw + kHalfDegree && rel < kTwoPi - kHalfDegree)
            ++cwSide;
    }
    return cwSide > ccwSide;
}

WallReach ReachPastRim(const SG_POINT& first, const SG_POINT& last,
                       const std::vector<SG_POINT>& points) {
    const double a0 = Wrap(std::atan2(first.y, first.x));
    const double sweep = Wrap(Wrap(std::atan2(last.y, last.x)) - a0);
    WallReach reach;
    for (const SG_POINT& p : points) {
        if (!(std::hypot(p.x, p.y) > kRimTolerance))
            continue;
        // Measured from the middle of the rim, so that a point just before the
        // first rim point is not taken for one near the far end.
        const double fromMiddle =
            Wrap(std::atan2(p.y, p.x) - a0 - sweep / 2 + kTwoPi / 2) - kTwoPi / 2;
        // rel runs from sweep/2 - pi to sweep/2 + pi, so a negative rel lies before first and a
        // rel beyond sweep lies past last.
        const double rel = fromMiddle + sweep / 2;
        if (-rel > kSnapAngle)
            reach.before = std::max(reach.before, -rel);
        if (rel - sweep > kSnapAngle)
            reach.after = std::max(reach.after, rel - sweep);
    }
    return reach;
}

std::vector<SG_POINT> RingPolygon(const std::vector<SG_POINT>& arc, const SG_POINT& centre,
                                  double q, double r) {
    std::vector<SG_POINT> ring;
    ring.reserve(arc.size() * 2);
    // -p points from the centre-relative arc point toward the centre; adding centre turns the
    // result back into plan coordinates.
    auto pulled = [&](const SG_POINT& p, double depth) {
        SG_POINT u{-p.x, -p.y, -p.z};
        sgSpaceMath::NormalVector(u);
        return p + u * depth + centre;
    };
    // Outer side in arc order, then the inner side reversed, so the points close into one loop.
    for (const SG_POINT& p : arc)
        ring.push_back(pulled(p, q));
    for (auto it = arc.rbegin(); it != arc.rend(); ++it)
        ring.push_back(pulled(*it, r));
    return ring;
}

SG_POINT ArcCentre(const picojson::value& request) {
    return PlanPoint(Field(request, "origo"));
}

KernelPtr<sgC3DObject> BuildCurvedBand(const picojson::value& request, const WallLayer& layer,
                                       const std::vector<SG_POINT>& vertices) {
    const SG_POINT centre = ArcCentre(request);
    const double radius = OuterRadius(Array(request, "polygon2d"));
    std::vector<SG_POINT> rim = RimPoints(vertices, centre, radius);

    const picojson::value& refline = Field(request, "refline");
    const SG_POINT start = PlanPoint(Field(refline, "start"));
    const SG_POINT end = PlanPoint(Field(refline, "end"));
    const double height = Number(request, "height");

    // A wall drawn clockwise is the same wall drawn counter-clockwise from
    // its other end.
    double startAngle = PolarAngle(centre, start);
    double endAngle = PolarAngle(centre, end);
    if (RunsClockwise(rim, startAngle, endAngle))
        std::swap(startAngle, endAngle);

    // The step is taken from an unsorted copy; the rim itself is sorted with wrapNearFull set.
    const double step = DominantAngularStep(rim, startAngle, endAngle);
    SortRimPoints(rim, startAngle, endAngle);
    if (rim.size() < 2)
        return nullptr;

    // The ring runs from the wall's own ends: a mitred end may reach past the
    // first or last rim point.
    std::vector<SG_POINT> ends;
    // Every body vertex, not only the rim, plus both refline ends, so a mitred corner off the
    // radius still widens the ring.
    ends.reserve(vertices.size() + 2);
    for (const SG_POINT& p : vertices)
        ends.push_back({p.x - centre.x, p.y - centre.y, 0.0});
    ends.push_back(start - centre);
    ends.push_back(end - centre);
    const WallReach reach = ReachPastRim(rim.front(), rim.back(), ends);
    // Example for the check below: a 356 degree sweep with no reach plus the two 2 degree guards
    // makes 360, above 359.5, so the band is refused.
    const double sweep =
        Wrap(std::atan2(rim.back().y, rim.back().x) - std::atan2(rim.front().y, rim.front().x));
    // A ring that reaches round onto itself (with its 2 degrees past either
    // end) is no band; the Boolean would labour long over it to no answer.
    if (reach.before + sweep + reach.after + 2 * kTwoDegrees > kTwoPi - kHalfDegree)
        return nullptr;

    std::vector<SG_POINT> arc;
    // Zero points means the step cannot cover the sweep within kMaxArcPoints.
    if (ArcPoints(rim.front(), rim.back(), radius, step, arc, reach.before, reach.after) == 0)
        return nullptr;
    // Reversed, the outer side runs from the far guard back to the near one.
    std::reverse(arc.begin(), arc.end());

    std::vector<SG_POINT> section = RingPolygon(arc, centre, layer.startDepth, layer.endDepth);
    // Every section point is set to z = -1, and the band's vector is height + 2.
    for (SG_POINT& p : section)
        p.z = -1.0;
    return ClosedPlanBand(section.data(), section.size(), SG_POINT{0.0, 0.0, height + 2.0});
}

} // namespace quolix
