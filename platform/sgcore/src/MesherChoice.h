// Whether sgC3DObject::Triangulate clips planar faces itself (default true) or
// always runs the general mesher. For tests that compare both.
#pragma once

namespace sgkernel {

void SetPlanarTriangulationEnabled(bool enabled);
bool PlanarTriangulationEnabled();

} // namespace sgkernel
