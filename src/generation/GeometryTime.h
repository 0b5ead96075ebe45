// Time spent in the geometry library's wall requests (the request, its
// answer and its reading), summed over the process, for the benchmarks.
#pragma once

#include <cstdint>

int64_t GeometryRequestNanos();
void AddGeometryRequestNanos(int64_t nanos);
