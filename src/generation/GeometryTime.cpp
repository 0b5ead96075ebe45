/*
 * Keeps one process-wide nanosecond total that callers add to and read.
 */
#include "generation/GeometryTime.h"

namespace {
int64_t gNanos = 0;
} // namespace

int64_t GeometryRequestNanos() {
    return gNanos;
}

void AddGeometryRequestNanos(int64_t nanos) {
    gNanos += nanos;
}
