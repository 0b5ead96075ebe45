/*
 * Builds a roof's layer polygons. The plan is turned so the baseline runs along +x. The body is
 * then built as a solid with outline records, and the roof face is the first face whose normal,
 * turned back by the pitch, points straight up. A quadrilateral is placed in that face's plane,
 * offset by the start and end depths and widened on all sides by the face's longest edge. It is
 * swept across the face and handed to ExtractTopLayer. MakeContoursFromLoops turns point loops
 * into one outer contour plus holes.
 */
#include "RoofRequest.h"

#include "BodyModel.h"
#include "DebugCopy.h"
#include "JsonRead.h"
#include "LayerCut.h"
#include "PlanContour.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace quolix {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPlaneTolerance = 1e-5;
// Pitches this close to 0 or pi/2 give no measurable layer.
constexpr double kMinPitch = 1e-6;

// The turn is applied with the origin as its centre, so v is turned as a direction and not moved.
SG_POINT Turned(const sgCMatrix& m, SG_POINT v) {
    m.ApplyMatrixToVector(SG_POINT{0, 0, 0}, v);
    return v;
}

// The face's normal from its whole outline, so that a reflex first corner
// does not turn it over; components below 1e-5 are 0.
SG_POINT RoofFaceNormal(const OutlineRecord& record) {
    SG_POINT n = record.normal;
    for (double* c : {&n.x, &n.y, &n.z})
        if (std::fabs(*c) < kPlaneTolerance)
            *c = 0.0;
    return n;
}

} // namespace

LoopContours MakeContoursFromLoops(std::vector<std::vector<SG_POINT>>& loops) {
    LoopContours result;
    // Starting from the lowest double lets the first contour that is made become the outer one.
    double best = std::numeric_limits<double>::lowest();
    for (size_t i = 0; i < loops.size(); ++i) {
        double perimeter = 0.0;
        KernelPtr<sgCContour> contour = LoopContour(loops[i], perimeter);
        if (!contour)
            continue;
        // Because the test is strict, the first of several equal perimeters stays outer. For
        // example, perimeters 4, 10 and 10 give the first 10 as outer, and 4 and the second 10
        // become holes.
        if (perimeter > best) {
            if (result.outer)
                result.holes.push_back(std::move(result.outer));
            result.outer = std::move(contour);
            result.outerIndex = static_cast<int32_t>(i);
            best = perimeter;
        } else {
            result.holes.push_back(std::move(contour));
        }
    }
    loops.clear();
    return result;
}

int32_t BuildRoofPolygons(std::string_view request, std::string& answer) {
    // Clearing the scene keeps objects from an earlier request out of this cut.
    sgCScene::GetScene()->Clear();
    picojson::value root;
    if (!ParseDocument(request, root))
        return 0;
    WriteDebugCopy("testroof.json", request);

    // This throws when the root is not an object, and the protocol turns that into a bad-request
    // code.
    root.get<picojson::object>();
    const picojson::value& baseline = Field(root, "baseline");
    const SG_POINT Bs = PlanPoint(Field(baseline, "start"));
    SG_POINT Be = PlanPoint(Field(baseline, "end"));
    const double p = Number(root, "angle");
    const bool possign = Boolean(root, "possign");

    const SG_POINT d = Be - Bs;
    const double L = std::sqrt(d.x * d.x + d.y * d.y);
    // Writing the test as !(x > limit) also rejects NaN; the pitch test below does the same.
    if (!(L > 1e-9))
        throw std::domain_error("baseline of zero length");
    if (!(p > kMinPitch && p < kPi / 2 - kMinPitch))
        throw std::domain_error("pitch outside (0, pi/2)");

    // Turn the plan so that the baseline runs along +x.
    BodyModel body;
    body.vertices = ReadBodyVertices(root);
    const double polar = std::atan2(d.y, d.x);
    // The angle is wrapped into [0, 2pi). For example, -pi/2 becomes 3pi/2, and rotating by -3pi/2
    // is the same turn as rotating by +pi/2.
    const double polarWrapped = polar - std::floor(polar / (2 * kPi)) * (2 * kPi);
    sgCMatrix T0;
    T0.Identity();
    // The rotation is centred on Bs, so Bs stays put and only Be and the vertices move. O below
    // therefore comes out along +x.
    T0.Rotate(Bs, SG_POINT{0, 0, 1}, -polarWrapped);
    T0.ApplyMatrixToPoint(Be);
    for (SG_POINT& v : body.vertices)
        T0.ApplyMatrixToPoint(v);

    body.edges = ReadBodyEdges(root);
    body.polygons = ReadBodyPolygons(root);
    std::vector<OutlineRecord> outlines;
    const KernelPtr<sgC3DObject> solid = BuildBodySolid(body, &outlines);

    SG_POINT O = Be - Bs;
    sgSpaceMath::NormalVector(O);
    // n is the plan normal of the baseline, pointing left of it when possign is set and right
    // otherwise.
    const SG_POINT n = possign ? SG_POINT{-O.y, O.x, 0.0} : SG_POINT{O.y, -O.x, 0.0};

    // Top face: the first outline whose normal, turned back by the pitch, is vertical.
    sgCMatrix T1;
    T1.Identity();
    // This rotates about the turned baseline direction by the pitch, against the side that possign
    // selects.
    T1.Rotate(SG_POINT{0, 0, 0}, Be - Bs, possign ? -p : p);
    const OutlineRecord* top = nullptr;
    for (const OutlineRecord& record : outlines) {
        if (!record.hasTriangle)
            continue;
        const SG_POINT m = Turned(T1, RoofFaceNormal(record));
        if (std::fabs(m.z - 1.0) < kPlaneTolerance) {
            top = &record;
            break;
        }
    }
    if (!top)
        return 1;

    const SG_POINT N = RoofFaceNormal(*top);
    const SG_POINT p0 = top->triangle[0];
    const double V = top->longestEdge;
    // Height of the top face's plane above the baseline's start (below: negative).
    const double W = -sgSpaceMath::VectorsScalarMult(N, Bs - p0) / std::cos(p);

    double sd = Number(root, "startdepth");
    double ed = Number(root, "enddepth");
    // A negative start depth sets both defaults, so any end depth in the request is ignored.
    if (sd < 0) {
        sd = 0.05;
        ed = 0.1;
    }

    // k is sin p. A depth measured across the pitched face becomes a plan offset of depth / k; for
    // p = pi/6 and sd = 0.05 the offset is 0.1.
    const double k = std::cos(kPi / 2 - p);
    const SG_POINT Y{Bs.x, Bs.y, W};
    const SG_POINT Z{Be.x, Be.y, W};
    const SG_POINT Y1 = Y + n * (sd / k), Z1 = Z + n * (sd / k);
    const SG_POINT Y2 = Y + n * (ed / k), Z2 = Z + n * (ed / k);

    sgCMatrix T2;
    T2.Identity();
    // Tilting n by the pitch about the line Y1 to Z1 gives s, the direction that runs along the
    // roof face.
    T2.Rotate(Y1, Z1 - Y1, possign ? p : -p);
    const SG_POINT s = Turned(T2, n);
    const SG_POINT sweep = s * (2 * V);
    // The loop is moved back by V along s and stretched V along O at each end. It is then swept
    // 2V, so the band reaches past the face on every side. It repeats its first point, so
    // LoopContour makes four lines.
    std::vector<std::vector<SG_POINT>> loops{{Y1 - s * V - O * V, Z1 - s * V + O * V,
                                              Z2 - s * V + O * V, Y2 - s * V - O * V,
                                              Y1 - s * V - O * V}};
    LoopContours contours = MakeContoursFromLoops(loops);
    const KernelPtr<sgC3DObject> band = SweptBand(contours.outer.get(), sweep);
    ExtractTopLayer(band.get(), solid.get(), N, answer);
    return 0;
}

} // namespace quolix
