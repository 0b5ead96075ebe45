// Volumes and face areas of intersection pieces, for holding the planar fast
// path to the kernel's general Boolean.
#pragma once

#include "src/PlanarIntersection.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <vector>

namespace sgmeasure {

struct PieceMeasure {
    double volume = 0;
    std::vector<double> faceAreas; // ascending
};

inline PieceMeasure MeasurePiece(const TopoDS_Shape& piece) {
    PieceMeasure m;
    GProp_GProps props;
    BRepGProp::VolumeProperties(piece, props);
    m.volume = props.Mass();
    for (TopExp_Explorer it(piece, TopAbs_FACE); it.More(); it.Next()) {
        GProp_GProps face;
        BRepGProp::SurfaceProperties(it.Current(), face);
        m.faceAreas.push_back(face.Mass());
    }
    std::sort(m.faceAreas.begin(), m.faceAreas.end());
    return m;
}

inline void SortByVolume(std::vector<PieceMeasure>& pieces) {
    std::sort(pieces.begin(), pieces.end(),
              [](const PieceMeasure& a, const PieceMeasure& b) { return a.volume < b.volume; });
}

// Turns the planar path back on when the test leaves the scope.
struct PathGuard {
    ~PathGuard() { sgkernel::SetPlanarIntersectionEnabled(true); }
};

} // namespace sgmeasure
