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

// Whether the corners fall into clusters, every two different values of one
// cluster closer than tolerance and every two of different clusters at least
// tolerance apart, all of them finite and the tolerance positive: then a
// tolerance map of these corners matches two keys exactly when their corners
// lie in the same clusters, and finds the first one met. numbers gets each
// corner's cluster (three a triangle), numbered in the order met. Corners
// kept apart are clusters of one value each. False also where the
// coordinates lie too far out in the cells of the check.
bool PointsClustered(const std::vector<MeshTriangle>& triangles, double tolerance,
                     std::vector<uint32_t>& numbers);
