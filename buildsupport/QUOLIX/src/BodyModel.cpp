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

int64_t Magnitude(int32_t reference) {
    return std::llabs(static_cast<int64_t>(reference));
}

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
    for (const BodyPolygon& polygon : body.polygons)
        for (const EdgeRefContour& contour : polygon)
            for (int32_t k : contour)
                if (Magnitude(k) > edgeCount)
                    throw std::out_of_range("polygon names a missing edge");
}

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

KernelPtr<sgC3DObject> BuildBodySolid(const BodyModel& body, std::vector<OutlineRecord>* outlines) {
    CheckBodyReferences(body);

    std::vector<KernelPtr<sgCObject>> faces;
    faces.reserve(body.polygons.size());
    // Start points of the lines made, kept only for the outline records.
    std::vector<SG_POINT> starts;
    std::vector<ContourLine> planned;
    for (size_t i = 0; i < body.polygons.size(); ++i) {
        const BodyPolygon& polygon = body.polygons[i];
        KernelPtr<sgCContour> outer;
        std::vector<KernelPtr<sgCContour>> holes;
        for (size_t j = 0; j < polygon.size(); ++j) {
            const bool hole = j > 0;
            ContourLines(body, polygon[j], hole, planned);
            LineList lines(planned.size());
            const bool keepStarts = outlines && !hole;
            starts.clear();
            for (const ContourLine& l : planned)
                if (lines.Add(l.from, l.to) && keepStarts)
                    starts.push_back(l.from);
            KernelPtr<sgCContour> contour = lines.MakeContour();
            if (hole) {
                // A hole the kernel does not make is left out of the face.
                if (contour)
                    holes.push_back(std::move(contour));
                continue;
            }
            if (contour && outlines) {
                OutlineRecord record;
                record.polygon = static_cast<int32_t>(i);
                record.hasTriangle = starts.size() >= 3;
                for (size_t c = 0; c < 3 && c < starts.size(); ++c)
                    record.triangle[c] = starts[c];
                record.normal = NewellNormal(starts);
                record.longestEdge = LongestEdge(body, polygon);
                outlines->push_back(record);
            }
            outer = std::move(contour);
        }
        if (!outer)
            continue;
        std::vector<const sgCContour*> holeList;
        holeList.reserve(holes.size());
        for (const auto& h : holes)
            holeList.push_back(h.get());
        sgCObject* face = sgSurfaces::Face(*outer, holeList.empty() ? nullptr : holeList.data(),
                                           static_cast<int>(holeList.size()));
        if (face)
            faces.emplace_back(face);
        else
            TraceLog(L"Face Error: %d\n", sgGetLastError());
    }

    std::vector<sgCObject*> raw;
    raw.reserve(faces.size());
    for (const auto& f : faces)
        raw.push_back(f.get());
    return KernelPtr<sgC3DObject>(
        sgSurfaces::SewSurfaces(raw.data(), static_cast<int>(raw.size())));
}

} // namespace quolix
