// Bit-for-bit comparison of two kernel meshes, for tests that hold a fast
// path to the general one.
#pragma once

#include "src/PolyMesh.h"

#include <string>

namespace sgtest {

// Empty when both meshes hold the same points, faces, loops, normals and
// origins in the same order, else the first thing that differs.
inline std::string MeshDifference(const sgkernel::PolyMesh& a, const sgkernel::PolyMesh& b) {
    if (a.points.size() != b.points.size())
        return "point counts differ";
    for (std::size_t i = 0; i < a.points.size(); ++i)
        if (!a.points[i].IsEqual(b.points[i], 0.0))
            return "point " + std::to_string(i) + " differs";
    if (a.faces.size() != b.faces.size())
        return "face counts differ";
    for (std::size_t f = 0; f < a.faces.size(); ++f)
        if (a.faces[f].loops != b.faces[f].loops ||
            !a.faces[f].normal.IsEqual(b.faces[f].normal, 0.0) ||
            a.faces[f].origin != b.faces[f].origin)
            return "face " + std::to_string(f) + " differs";
    return "";
}

} // namespace sgtest
