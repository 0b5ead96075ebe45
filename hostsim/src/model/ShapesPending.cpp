// Empty shapes until the outlines and bodies of walls, slabs and roofs are
// built; delete this file when they are (the linker then finds two).
#include "ElementShapes.h"

namespace hostsim {

PlanPolygon WallOutline(const WallShape&) {
    return {};
}
ElementBody WallBody(const WallShape&) {
    return {};
}
ElementBody SlabBody(const SlabShape&) {
    return {};
}
ElementBody RoofBody(const RoofShape&) {
    return {};
}

} // namespace hostsim
