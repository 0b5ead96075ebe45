// Whether the corners of a mesh lie apart by at least a tolerance, and the
// numbers of their values when they do.
#pragma once

#include "MeshTriangle.h"

#include <cstdint>
#include <vector>

// Whether every two corners of triangles that differ lie at least tolerance
// apart, all of them finite and the tolerance positive: then keys made of
// these corners match within tolerance exactly when they are equal. With
// numbers, when the answer is yes, each corner's number (three a triangle):
// the position of its value among the different values, in the order met.
bool PointsKeptApart(const std::vector<MeshTriangle>& triangles, double tolerance,
                     std::vector<uint32_t>* numbers = nullptr);
