/*
 * Builds a slab's layer polygons. The body comes either from ReadBodyRequest or, when that fails,
 * from the parsed document's fields, and it is built as a solid. SlabLayerBox places a horizontal
 * box over the body's plan, between the two depths below its highest vertex. ClosedPlanBand
 * extrudes the box's corners, and ExtractTopLayer keeps the pieces whose faces look up.
 */
#include "SlabRequest.h"

#include "BodyModel.h"
#include "BodyRequestReader.h"
#include "DebugCopy.h"
#include "JsonRead.h"
#include "LayerCut.h"
#include "PlanContour.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace quolix {

SlabBox SlabLayerBox(const std::vector<SG_POINT>& vertices, double startDepth, double endDepth) {
    SlabBox box;
    // The opposite extremes let the first vertex set every bound. Callers must pass vertices,
    // because an empty list leaves the bounds crossed.
    const double big = std::numeric_limits<double>::max();
    box.xMin = box.yMin = big;
    box.xMax = box.yMax = box.zMax = -big;
    for (const SG_POINT& v : vertices) {
        box.xMin = std::min(box.xMin, v.x);
        box.xMax = std::max(box.xMax, v.x);
        box.yMin = std::min(box.yMin, v.y);
        box.yMax = std::max(box.yMax, v.y);
        box.zMax = std::max(box.zMax, v.z);
    }
    box.startDepth = startDepth;
    box.endDepth = endDepth;
    // Both defaults replace the request's values whenever the start depth is negative.
    if (box.startDepth < 0) {
        box.startDepth = 0.05;
        box.endDepth = 0.1;
    }
    // The corners sit at zMax - endDepth and the sweep rises to zMax - startDepth. For zMax 3 with
    // the defaults, the box runs from 2.9 to 2.95.
    const double z = box.zMax - box.endDepth;
    box.corners[0] = {box.xMin - 1, box.yMax + 1, z};
    box.corners[1] = {box.xMin - 1, box.yMin - 1, z};
    box.corners[2] = {box.xMax + 1, box.yMin - 1, z};
    box.corners[3] = {box.xMax + 1, box.yMax + 1, z};
    box.sweep = {0.0, 0.0, box.endDepth - box.startDepth};
    return box;
}

int32_t BuildSlabPolygons(std::string_view request, std::string& answer) {
    sgCScene::GetScene()->Clear();
    picojson::value root;
    BodyModel body;
    const bool read = ReadBodyRequest(request, root, body);
    // The fallback parse is tried only when reading the body failed, and input that cannot be
    // parsed leaves the answer unchanged.
    if (!read && !ParseDocument(request, root))
        return 0;
    WriteDebugCopy("testslab.json", request);

    root.get<picojson::object>();
    if (!read) {
        body.vertices = ReadBodyVertices(root);
        ReadBodyNormals(root);
        body.edges = ReadBodyEdges(root);
        body.polygons = ReadBodyPolygons(root);
    }
    const double startDepth = Number(root, "startdepth");
    const double endDepth = Number(root, "enddepth");
    // This check has to come before SlabLayerBox, which needs at least one vertex.
    if (body.vertices.empty())
        throw std::domain_error("slab without vertices");

    const KernelPtr<sgC3DObject> solid = BuildBodySolid(body);
    const SlabBox box = SlabLayerBox(body.vertices, startDepth, endDepth);
    const KernelPtr<sgC3DObject> band = ClosedPlanBand(box.corners, 4, box.sweep);
    ExtractTopLayer(band.get(), solid.get(), SG_POINT{0, 0, 1}, answer);
    return 0;
}

} // namespace quolix
