/*
 * Builds a wall's base outline as a one-contour plan polygon: the right face forward from start to
 * end, the left face back, closed by repeating the first corner; the faces are taken at height 0
 * and must not cross, and on a curved wall both need a positive radius.
 */
#include "model/WallFrame.h"

#include <stdexcept>

namespace hostsim {

PlanPolygon WallOutline(const WallShape& wall) {
    const WallFrame frame(wall);
    const double rightU = frame.FaceOffset(WallSide::Right, 0.0);
    const double leftU = frame.FaceOffset(WallSide::Left, 0.0);
    if (rightU - leftU <= 0)
        throw std::invalid_argument("wall: the faces cross at the base");
    if (frame.Curved() && (frame.RadiusAt(rightU) <= 0 || frame.RadiusAt(leftU) <= 0))
        throw std::invalid_argument("wall: a face's radius is not positive");

    PlanPolygon polygon;
    const double length = frame.Length();
    // Index 0 is a placeholder, since contours start one past the previous contourEnds entry.
    polygon.coords = {API_Coord{0, 0},         frame.At(0, rightU), frame.At(length, rightU),
                      frame.At(length, leftU), frame.At(0, leftU),  frame.At(0, rightU)};
    polygon.contourEnds = {0, 5};
    if (frame.Curved())
        polygon.arcs = {OutlineArc{1, 2, frame.ArcAngle()}, OutlineArc{3, 4, -frame.ArcAngle()}};
    return polygon;
}

} // namespace hostsim
