/*
 * Reads a request's body arrays into a BodyModel and sews its polygons into one kernel solid. The
 * readers fill vertices, edges and polygons, with each polygon split into contours at its zeros.
 * BuildBodySolid first runs CheckBodyReferences, because every later lookup indexes the vectors
 * without checks. It then flattens each contour into lines between vertex indexes, runs holes
 * backwards, and calls SewLoops with a listener that notes refused loops and lines. When asked, it
 * also records each made outline's start points, Newell normal and longest edge.
 */
#include "BodyModel.h"

#include "JsonRead.h"
#include "PlanContour.h"
#include "TraceLog.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace quolix {

namespace {

SG_POINT ReadPoint(const picojson::value& object) {
    return {Number(object, "x"), Number(object, "y"), Number(object, "z")};
}

// Widened before taking the magnitude, so a reference of INT32_MIN gives 2^31 rather than
// overflowing.
int64_t Magnitude(int32_t reference) {
    return std::llabs(static_cast<int64_t>(reference));
}

// Covers every contour, holes included, and counts any edge referred to twice only once in effect;
// a polygon without references gives 0.
double LongestEdge(const BodyModel& body, const BodyPolygon& polygon) {
    double longest = 0.0;
    for (const EdgeRefContour& contour : polygon)
        for (int32_t k : contour) {
            const BodyEdge& e = body.edges[Magnitude(k) - 1];
            longest = std::max(longest, sgSpaceMath::PointsDistance(body.vertices[e.vert1 - 1],
                                                                    body.vertices[e.vert2 - 1]));
        }
    return longest;
}

} // namespace

std::vector<SG_POINT> ReadBodyVertices(const picojson::value& request) {
    std::vector<SG_POINT> vertices;
    const picojson::array& list = Array(request, "vertices");
    vertices.reserve(list.size());
    for (const picojson::value& v : list)
        vertices.push_back(ReadPoint(v));
    return vertices;
}

// Each normal is read only so that a non-object or non-number raises like the other arrays.
void ReadBodyNormals(const picojson::value& request) {
    for (const picojson::value& v : Array(request, "normals"))
        ReadPoint(v);
}

std::vector<BodyEdge> ReadBodyEdges(const picojson::value& request) {
    std::vector<BodyEdge> edges;
    const picojson::array& list = Array(request, "edges");
    edges.reserve(list.size());
    for (const picojson::value& v : list)
        edges.push_back({TruncateToInt32(Number(v, "vert1")), TruncateToInt32(Number(v, "vert2"))});
    return edges;
}

// Starts with one empty outline, and each 0 opens a new contour: [1,2,-3,0,4,5] gives
// {{1,2,-3},{4,5}}. A trailing 0 leaves an empty last contour, and empty input leaves one empty
// outline.
BodyPolygon SplitContours(const std::vector<int32_t>& references) {
    BodyPolygon polygon(1);
    for (int32_t k : references) {
        if (k == 0)
            polygon.emplace_back();
        else
            polygon.back().push_back(k);
    }
    return polygon;
}

std::vector<BodyPolygon> ReadBodyPolygons(const picojson::value& request) {
    std::vector<BodyPolygon> polygons;
    const picojson::array& list = Array(request, "polygons");
    polygons.reserve(list.size());
    std::vector<int32_t> references;
    for (const picojson::value& p : list) {
        references.clear();
        for (const picojson::value& k : p.get<picojson::array>())
            references.push_back(TruncateToInt32(k.get<double>()));
        polygons.push_back(SplitContours(references));
    }
    return polygons;
}

// Example: vertex heights 2 and 5 become 0 and 3. Plan coordinates are left as they are.
void PlaceWallVertices(std::vector<SG_POINT>& vertices) {
    if (vertices.empty())
        return;
    double zmin = std::numeric_limits<double>::max();
    for (const SG_POINT& v : vertices)
        zmin = std::min(zmin, v.z);
    for (SG_POINT& v : vertices)
        v.z -= zmin;
}

void CheckBodyReferences(const BodyModel& body) {
    const int64_t vertexCount = static_cast<int64_t>(body.vertices.size());
    for (const BodyEdge& e : body.edges)
        if (e.vert1 < 1 || e.vert1 > vertexCount || e.vert2 < 1 || e.vert2 > vertexCount)
            throw std::out_of_range("edge names a missing vertex");
    const int64_t edgeCount = static_cast<int64_t>(body.edges.size());
    // Zeros never reach a contour, since splitting drops them, so every magnitude is at least 1
    // and only the upper bound needs checking.
    for (const BodyPolygon& polygon : body.polygons)
        for (const EdgeRefContour& contour : polygon)
            for (int32_t k : contour)
                if (Magnitude(k) > edgeCount)
                    throw std::out_of_range("polygon names a missing edge");
}

// Sums the cross products of consecutive points, wrapping from the last point to the first, so the
// loop need not repeat its start.
SG_POINT NewellNormal(const std::vector<SG_POINT>& loop) {
    SG_POINT n{0.0, 0.0, 0.0};
    for (size_t i = 0; i < loop.size(); ++i) {
        const SG_POINT& p = loop[i];
        const SG_POINT& q = loop[(i + 1) % loop.size()];
        n.x += (p.y - q.y) * (p.z + q.z);
        n.y += (p.z - q.z) * (p.x + q.x);
        n.z += (p.x - q.x) * (p.y + q.y);
    }
    sgSpaceMath::NormalVector(n);
    return n;
}

void ContourLines(const BodyModel& body, const EdgeRefContour& contour, bool hole,
                  std::vector<ContourLine>& lines) {
    lines.clear();
    lines.reserve(contour.size());
    for (int32_t k : contour) {
        const BodyEdge& e = body.edges[Magnitude(k) - 1];
        const SG_POINT& v1 = body.vertices[e.vert1 - 1];
        const SG_POINT& v2 = body.vertices[e.vert2 - 1];
        // A hole is run against its references.
        const bool forward = (k > 0) != hole;
        lines.push_back(forward ? ContourLine{v1, v2} : ContourLine{v2, v1});
    }
    if (hole)
        std::reverse(lines.begin(), lines.end());
}

std::vector<ContourLine> ContourLines(const BodyModel& body, const EdgeRefContour& contour,
                                      bool hole) {
    std::vector<ContourLine> lines;
    ContourLines(body, contour, hole, lines);
    return lines;
}

namespace {

// Traces what the kernel leaves out of the body's faces, and notes what the
// outline records need: which outlines are made, which of their lines not.
class BodyFaceTrace : public sgCLoopListener {
  public:
    struct LineAt {
        int face;
        int line;
    };

    // Every face counts as made until the kernel refuses its outline loop.
    explicit BodyFaceTrace(std::size_t faceCount) : outlineMade_(faceCount, true) {}

    void LineRefused(int face, int loop, int line, int code) override {
        TraceLog(L"Line Error: %d\n", code);
        // Only outline lines are kept. BuildBodySolid walks this list in face-then-line order,
        // alongside its own faces.
        if (loop == 0)
            refusedOutlineLines_.push_back({face, line});
    }
    void LoopRefused(int face, int loop, int /*code*/) override {
        if (loop == 0)
            outlineMade_[face] = false;
    }
    void FaceRefused(int /*face*/, int code) override { TraceLog(L"Face Error: %d\n", code); }

    bool OutlineMade(std::size_t face) const { return outlineMade_[face]; }
    // The outline lines left out, in order.
    const std::vector<LineAt>& RefusedOutlineLines() const { return refusedOutlineLines_; }

  private:
    std::vector<bool> outlineMade_;
    std::vector<LineAt> refusedOutlineLines_;
};

} // namespace

void ContourLineIndexes(const BodyModel& body, const EdgeRefContour& contour, bool hole,
                        std::vector<SG_LOOP_LINE>& lines) {
    // Only the lines this call appends are reversed for a hole, so earlier faces in the shared
    // vector keep their order.
    const std::size_t first = lines.size();
    for (int32_t k : contour) {
        const BodyEdge& e = body.edges[Magnitude(k) - 1];
        // A hole is run against its references.
        const bool forward = (k > 0) != hole;
        lines.push_back(forward ? SG_LOOP_LINE{e.vert1 - 1, e.vert2 - 1}
                                : SG_LOOP_LINE{e.vert2 - 1, e.vert1 - 1});
    }
    if (hole)
        std::reverse(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end());
}

KernelPtr<sgC3DObject> BuildBodySolid(const BodyModel& body, std::vector<OutlineRecord>* outlines) {
    CheckBodyReferences(body);

    // Every polygon's loops as lines between the body's vertices: one face each.
    std::vector<SG_LOOP_LINE> lines;
    std::vector<int> loopEnds;
    std::vector<std::size_t> faceLines, faceLoops; // where each face starts
    faceLines.reserve(body.polygons.size());
    faceLoops.reserve(body.polygons.size());
    for (const BodyPolygon& polygon : body.polygons) {
        faceLines.push_back(lines.size());
        faceLoops.push_back(loopEnds.size());
        // loopEnds are counted from the face's first line: an outline of 4 lines and a hole of 3
        // give 4 and 7.
        const int start = static_cast<int>(lines.size());
        for (size_t j = 0; j < polygon.size(); ++j) {
            ContourLineIndexes(body, polygon[j], j > 0, lines);
            loopEnds.push_back(static_cast<int>(lines.size()) - start);
        }
    }
    // Pointers into lines and loopEnds are taken only after both vectors have stopped growing,
    // since a reallocation would leave earlier pointers dangling.
    std::vector<SG_LOOP_FACE> faces(body.polygons.size());
    for (size_t i = 0; i < faces.size(); ++i) {
        faces[i].lines = lines.data() + faceLines[i];
        faces[i].loopEnds = loopEnds.data() + faceLoops[i];
        faces[i].loopCount = static_cast<int>(body.polygons[i].size());
    }

    BodyFaceTrace trace(faces.size());
    KernelPtr<sgC3DObject> solid(
        sgSurfaces::SewLoops(body.vertices.data(), static_cast<int>(body.vertices.size()),
                             faces.data(), static_cast<int>(faces.size()), &trace));
    if (!outlines)
        return solid;

    // Start points of the outline lines made, for the records.
    std::vector<SG_POINT> starts;
    const std::vector<BodyFaceTrace::LineAt>& refused = trace.RefusedOutlineLines();
    std::size_t nextRefused = 0;
    for (size_t i = 0; i < faces.size(); ++i) {
        const BodyPolygon& polygon = body.polygons[i];
        const int face = static_cast<int>(i);
        // Refusals for earlier faces, including skipped faces, are passed over so the cursor stays
        // aligned with face i.
        while (nextRefused < refused.size() && refused[nextRefused].face < face)
            ++nextRefused;
        // The empty check must come first: an empty polygon adds no loopEnds, so loopEnds[0] would
        // read the next face's entry or run past the end.
        if (polygon.empty() || !trace.OutlineMade(i))
            continue;
        starts.clear();
        for (int l = 0; l < faces[i].loopEnds[0]; ++l) {
            // Refused lines of this face arrive in increasing line order, so one forward cursor
            // matches them.
            if (nextRefused < refused.size() && refused[nextRefused].face == face &&
                refused[nextRefused].line == l) {
                ++nextRefused;
                continue;
            }
            starts.push_back(body.vertices[faces[i].lines[l].from]);
        }
        OutlineRecord record;
        record.polygon = static_cast<int32_t>(i);
        // Refused lines are left out of the start points, so a four-line outline with two refused
        // lines gives no triangle.
        record.hasTriangle = starts.size() >= 3;
        for (size_t c = 0; c < 3 && c < starts.size(); ++c)
            record.triangle[c] = starts[c];
        record.normal = NewellNormal(starts);
        // Uses every referenced edge, including hole edges and refused lines, not only the start
        // points kept above.
        record.longestEdge = LongestEdge(body, polygon);
        outlines->push_back(record);
    }
    return solid;
}

} // namespace quolix
