/*
 * Extrudes a faceted plan polygon between two level functions into a closed body. Each contour
 * point gets an upper and a lower vertex, and each contour side becomes a vertical quad. All upper
 * loops form one top face and all lower loops one bottom face, so Finish sees every edge shared by
 * two faces. top and bottom must be planes for those faces to stay planar; the bottom face points
 * against topOutward.
 */
#include "model/PlanPrism.h"

namespace hostsim {

ElementBody PlanPrism(const PlanPolygon& outline, const char* element,
                      const std::function<double(const API_Coord&)>& top,
                      const std::function<double(const API_Coord&)>& bottom,
                      const API_Coord3D& topOutward) {
    const auto contours = FacetedContours(outline, element);
    BodyBuilder body;
    std::vector<std::vector<int>> tops, bottoms;
    for (const auto& contour : contours) {
        std::vector<int> upper, lower;
        for (const API_Coord& p : contour) {
            upper.push_back(body.AddVertex({p.x, p.y, top(p)}));
            lower.push_back(body.AddVertex({p.x, p.y, bottom(p)}));
        }
        // Outline counter-clockwise, holes clockwise: the body lies left of
        // every side, so each side faces right.
        for (size_t i = 0; i < contour.size(); ++i) {
            const size_t n = (i + 1) % contour.size();
            const API_Coord a = contour[i], b = contour[n];
            // The outward direction is the side's right-hand normal. Example: a(0,0) -> b(1,0)
            // gives (0,-1,0).
            body.AddFace({{lower[i], lower[n], upper[n], upper[i]}}, {b.y - a.y, a.x - b.x, 0});
        }
        tops.push_back(std::move(upper));
        bottoms.push_back(std::move(lower));
    }
    // AddFace takes the largest loop as the outline, which is the first contour.
    body.AddFace(std::move(tops), topOutward);
    body.AddFace(std::move(bottoms), {-topOutward.x, -topOutward.y, -topOutward.z});
    return body.Finish();
}

} // namespace hostsim
