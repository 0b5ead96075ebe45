#include "FaceOverlap.h"

#include "sgCore.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <optional>

namespace sgkernel {
namespace {

// A common part smaller than this (square metres) is no overlap.
constexpr double kMinOverlapArea = 1e-10;

std::size_t faceBooleans = 0;

double Tolerance(const PlanarPolygon& a, const PlanarPolygon& b) {
    return 10.0 * kJoinTolerance + a.deviation + b.deviation;
}
// The largest Tolerance: a face's deviation is at most kPlanarTolerance.
constexpr double kMaxTolerance = 10.0 * kJoinTolerance + 2.0 * kPlanarTolerance;

double SegmentDistance(const gp_XYZ& p, const gp_XYZ& a, const gp_XYZ& b) {
    const gp_XYZ ab = b - a;
    const double length2 = ab.SquareModulus();
    double t = length2 > 0.0 ? (p - a).Dot(ab) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return (p - (a + ab * t)).Modulus();
}

// Whether v lies outside [min(a, b), max(a, b)] by twice tol and more than
// the rounding of a distance from a point between a and b: then the segment
// a b is farther than tol from any point whose coordinate is v, also as
// SegmentDistance computes it.
bool FarOutside(double v, double a, double b, double tol) {
    const double margin = 2.0 * tol + 1e-12 * (std::abs(v) + std::abs(a) + std::abs(b));
    return v > std::max(a, b) + margin || v < std::min(a, b) - margin;
}

// Whether a point of one loop lies on the other loop.
bool LoopsTouch(const Loop& a, const Loop& b, double tol) {
    auto onto = [tol](const Loop& points, const Loop& loop) {
        for (const gp_Pnt& p : points)
            for (std::size_t i = 0; i < loop.size(); ++i) {
                const gp_Pnt& s = loop[i];
                const gp_Pnt& e = loop[(i + 1) % loop.size()];
                if (FarOutside(p.X(), s.X(), e.X(), tol) || FarOutside(p.Y(), s.Y(), e.Y(), tol) ||
                    FarOutside(p.Z(), s.Z(), e.Z(), tol))
                    continue;
                if (SegmentDistance(p.XYZ(), s.XYZ(), e.XYZ()) < tol)
                    return true;
            }
        return false;
    };
    return onto(a, b) || onto(b, a);
}

struct Box {
    gp_XYZ lo, hi;
};

Box BoxOf(const Loop& loop) {
    Box box{loop[0].XYZ(), loop[0].XYZ()};
    for (const gp_Pnt& p : loop)
        for (int c = 1; c <= 3; ++c) {
            box.lo.SetCoord(c, std::min(box.lo.Coord(c), p.Coord(c)));
            box.hi.SetCoord(c, std::max(box.hi.Coord(c), p.Coord(c)));
        }
    return box;
}

Box BoxOf(const PlanarPolygon& poly) {
    return BoxOf(poly.loops[0]);
}

bool BoxesMeet(const Box& a, const Box& b, double tol) {
    for (int c = 1; c <= 3; ++c)
        if (a.lo.Coord(c) > b.hi.Coord(c) + tol || b.lo.Coord(c) > a.hi.Coord(c) + tol)
            return false;
    return true;
}

// Sweeps along x over the boxes' starts and visits each pair (i, j) of boxes
// whose x ranges lie within reach of each other; stops at the first pair visit
// returns true for, and says whether there was one.
template <class Visit> bool SweepPairs(const std::vector<Box>& boxes, double reach, Visit&& visit) {
    const std::size_t n = boxes.size();
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return boxes[a].lo.X() < boxes[b].lo.X(); });
    for (std::size_t s = 0; s < n; ++s)
        for (std::size_t t = s + 1; t < n; ++t) {
            const std::size_t i = order[s], j = order[t];
            if (boxes[j].lo.X() > boxes[i].hi.X() + reach)
                break;
            if (visit(i, j))
                return true;
        }
    return false;
}

// Loops whose boxes lie farther apart than tol cannot touch: a sweep along x
// over the boxes' starts compares only the others.
bool HasTouchingLoops(const PlanarPolygon& poly) {
    const double tol = Tolerance(poly, poly);
    const std::size_t n = poly.loops.size();
    std::vector<Box> boxes(n);
    for (std::size_t i = 0; i < n; ++i)
        boxes[i] = BoxOf(poly.loops[i]);
    return SweepPairs(boxes, tol, [&](std::size_t i, std::size_t j) {
        return BoxesMeet(boxes[i], boxes[j], tol) && LoopsTouch(poly.loops[i], poly.loops[j], tol);
    });
}

// Every outline point of each on the other's plane.
bool OnOnePlane(const PlanarPolygon& a, const PlanarPolygon& b, double tol) {
    if (std::abs(a.normal.Dot(b.normal)) < 0.5)
        return false;
    auto onPlane = [tol](const PlanarPolygon& points, const PlanarPolygon& plane) {
        const gp_XYZ o = plane.loops[0][0].XYZ();
        for (const gp_Pnt& p : points.loops[0])
            if (std::abs((p.XYZ() - o).Dot(plane.normal.XYZ())) > tol)
                return false;
        return true;
    };
    return onPlane(a, b) && onPlane(b, a);
}

TopoDS_Wire WireOf(const Loop& loop) {
    BRepBuilderAPI_MakePolygon wire;
    for (const gp_Pnt& p : loop)
        wire.Add(p);
    wire.Close();
    return wire.Wire();
}

// The region inside loop, whichever way it runs.
TopoDS_Face RegionOf(const gp_Pln& plane, const Loop& loop) {
    return BRepBuilderAPI_MakeFace(plane, WireOf(loop), true).Face();
}

gp_Pln PlaneOf(const PlanarPolygon& poly) {
    return gp_Pln(poly.loops[0][0], poly.normal);
}

TopoDS_Shape FaceOf(const PlanarPolygon& poly) {
    // Holes run clockwise about the normal, as a face's inner wires do.
    BRepBuilderAPI_MakeFace maker(PlaneOf(poly), WireOf(poly.loops[0]), true);
    for (std::size_t i = 1; i < poly.loops.size(); ++i)
        maker.Add(WireOf(poly.loops[i]));
    return maker.Face();
}

// shape less the tools, or none when the kernel cannot settle it.
std::optional<TopoDS_Shape> Cut(const TopoDS_Shape& shape, const TopTools_ListOfShape& tools,
                                double tol) {
    TopTools_ListOfShape arguments;
    arguments.Append(shape);
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(arguments);
    cut.SetTools(tools);
    cut.SetFuzzyValue(tol);
    cut.SetRunParallel(false);
    ++faceBooleans;
    cut.Build();
    if (!cut.IsDone() || cut.HasErrors())
        return std::nullopt;
    return cut.Shape();
}

// The outline less every hole: holes on the outline become notches.
std::optional<TopoDS_Shape> OutlineLessHoles(const PlanarPolygon& poly) {
    const gp_Pln plane = PlaneOf(poly);
    TopTools_ListOfShape holes;
    for (std::size_t i = 1; i < poly.loops.size(); ++i)
        holes.Append(RegionOf(plane, poly.loops[i]));
    return Cut(RegionOf(plane, poly.loops[0]), holes, Tolerance(poly, poly));
}

double Area(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props);
    return props.Mass();
}

bool Overlap(const TopoDS_Shape& a, const TopoDS_Shape& b, double tol) {
    TopTools_ListOfShape arguments, tools;
    arguments.Append(a);
    tools.Append(b);
    BRepAlgoAPI_Common common;
    common.SetArguments(arguments);
    common.SetTools(tools);
    common.SetFuzzyValue(tol);
    common.SetRunParallel(false);
    ++faceBooleans;
    common.Build();
    return common.IsDone() && !common.HasErrors() && Area(common.Shape()) > kMinOverlapArea;
}

gp_XYZ Centroid(const Loop& loop) {
    gp_XYZ sum(0, 0, 0);
    for (const gp_Pnt& p : loop)
        sum += p.XYZ();
    return loop.empty() ? sum : sum / static_cast<double>(loop.size());
}

// Every point of a on b, in either running order and from any start.
bool SamePoints(const Loop& a, const Loop& b, double tol) {
    if (a.size() != b.size())
        return false;
    std::size_t at = 0;
    for (const gp_Pnt& p : a) {
        // Copies keep their order, so the next match is mostly next door.
        std::size_t k = 0;
        for (; k < b.size(); ++k) {
            const std::size_t i = (at + k) % b.size();
            if (p.Distance(b[i]) < tol) {
                at = i + 1;
                break;
            }
        }
        if (k == b.size())
            return false;
    }
    return true;
}

// Whether b is a copy of a: the same loops on the same plane, each running
// either way. Both then lose all of themselves to their common part.
bool SameFace(const PlanarPolygon& a, const PlanarPolygon& b, double tol) {
    if (a.loops.size() != b.loops.size() || !SamePoints(a.loops[0], b.loops[0], tol))
        return false;
    std::vector<bool> used(b.loops.size(), false);
    for (std::size_t i = 1; i < a.loops.size(); ++i) {
        std::size_t j = 1;
        for (; j < b.loops.size(); ++j)
            if (!used[j] && SamePoints(a.loops[i], b.loops[j], tol))
                break;
        if (j == b.loops.size())
            return false;
        used[j] = true;
    }
    return true;
}

// Marks every polygon that has a copy among the others; sorted by the
// outlines' centres, so only neighbours in that order are compared.
std::vector<bool> CopiedFaces(const std::vector<const PlanarPolygon*>& polygons) {
    const std::size_t n = polygons.size();
    std::vector<gp_XYZ> centres(n);
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) {
        centres[i] = Centroid(polygons[i]->loops[0]);
        order[i] = i;
    }
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return centres[a].X() < centres[b].X(); });
    std::vector<bool> copied(n, false);
    for (std::size_t s = 0; s < n; ++s)
        for (std::size_t t = s + 1; t < n; ++t) {
            const std::size_t i = order[s], j = order[t];
            if (centres[j].X() > centres[i].X() + kMaxTolerance)
                break;
            const double tol = Tolerance(*polygons[i], *polygons[j]);
            if ((centres[i] - centres[j]).Modulus() < tol &&
                SameFace(*polygons[i], *polygons[j], tol)) {
                copied[i] = true;
                copied[j] = true;
            }
        }
    return copied;
}

Loop LoopOf(const TopoDS_Wire& wire, const TopoDS_Face& face) {
    Loop loop;
    for (BRepTools_WireExplorer it(wire, face); it.More(); it.Next())
        loop.push_back(BRep_Tool::Pnt(it.CurrentVertex()));
    return loop;
}

// The planar polygons of every face of shape.
void AppendFaces(const TopoDS_Shape& shape, std::vector<PlanarPolygon>& out) {
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        const TopoDS_Face face = TopoDS::Face(it.Current());
        const TopoDS_Wire outer = BRepTools::OuterWire(face);
        std::vector<Loop> holes;
        for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next())
            if (!w.Current().IsSame(outer))
                holes.push_back(LoopOf(TopoDS::Wire(w.Current()), face));
        PlanarPolygon poly;
        // A sliver the cut leaves behind is dropped.
        if (MakePlanarPolygon(LoopOf(outer, face), std::move(holes), poly) == SG_ER_SUCCESS)
            out.push_back(std::move(poly));
    }
}

} // namespace

std::size_t FaceBooleanCount() {
    return faceBooleans;
}

bool ResolveFaceOverlaps(const std::vector<const PlanarPolygon*>& polygons,
                         std::vector<PlanarPolygon>& out) {
    out.clear();
    const std::size_t n = polygons.size();
    // A face and its copy cover each other whole: both go without a Boolean,
    // and pairs of such faces need none either (a body written twice over
    // would otherwise cost a Boolean for every face).
    const std::vector<bool> copied = CopiedFaces(polygons);
    // The face each polygon stands for when it has to be rewritten.
    std::vector<std::optional<TopoDS_Shape>> shapes(n);
    for (std::size_t i = 0; i < n; ++i)
        if (!copied[i] && polygons[i]->loops.size() > 1 && HasTouchingLoops(*polygons[i]))
            shapes[i] = OutlineLessHoles(*polygons[i]);

    std::vector<Box> boxes(n);
    for (std::size_t i = 0; i < n; ++i)
        boxes[i] = BoxOf(*polygons[i]);
    // A copy's own shape is made only when another face meets it.
    std::vector<bool> shaped(n, false);
    for (std::size_t i = 0; i < n; ++i)
        shaped[i] = !copied[i];
    auto shapeOf = [&](std::size_t i) {
        if (!shaped[i]) {
            shaped[i] = true;
            if (polygons[i]->loops.size() > 1 && HasTouchingLoops(*polygons[i]))
                shapes[i] = OutlineLessHoles(*polygons[i]);
        }
        return shapes[i] ? *shapes[i] : FaceOf(*polygons[i]);
    };
    std::vector<TopTools_ListOfShape> tools(n);
    std::vector<double> tolerances(n, 0.0);
    SweepPairs(boxes, kMaxTolerance, [&](std::size_t i, std::size_t j) {
        if (copied[i] && copied[j])
            return false;
        const double tol = Tolerance(*polygons[i], *polygons[j]);
        // Faces run either way: any two on one plane that overlap.
        if (!BoxesMeet(boxes[i], boxes[j], tol) || !OnOnePlane(*polygons[i], *polygons[j], tol))
            return false;
        const TopoDS_Shape a = shapeOf(i), b = shapeOf(j);
        if (!Overlap(a, b, tol))
            return false;
        if (!copied[i])
            tools[i].Append(b);
        if (!copied[j])
            tools[j].Append(a);
        tolerances[i] = std::max(tolerances[i], tol);
        tolerances[j] = std::max(tolerances[j], tol);
        return false;
    });

    bool changed = false;
    std::vector<std::optional<TopoDS_Shape>> cut(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (copied[i]) {
            changed = true;
            continue;
        }
        cut[i] = shapes[i];
        if (!tools[i].IsEmpty())
            cut[i] = Cut(shapeOf(i), tools[i], tolerances[i]);
        changed = changed || cut[i].has_value();
    }
    if (!changed)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (copied[i])
            continue;
        if (cut[i])
            AppendFaces(*cut[i], out);
        else
            out.push_back(*polygons[i]);
    }
    return true;
}

} // namespace sgkernel
