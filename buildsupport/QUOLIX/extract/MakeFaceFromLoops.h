// Kernel face from a group's loops: the loop of largest perimeter is the
// outline, the others are holes.
#pragma once

#include "PolygonAnswer.h"

#include <cstdint>
#include <vector>

class sgCObject;

struct LoopOutline {
    bool made = false;      // the kernel made the loop's contour
    double perimeter = 0.0; // sum of the lengths of the lines made
};

// Index of the made loop of largest perimeter, the first of equal ones; 0
// when none is made.
int32_t OuterLoopIndex(const std::vector<LoopOutline>& outlines);

struct LoopFace {
    sgCObject* face = nullptr; // owned by the caller; none when not made
    int32_t outerIndex = 0;
};

LoopFace MakeFaceFromLoops(const std::vector<Loop>& loops);
