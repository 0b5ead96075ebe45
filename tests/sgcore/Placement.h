// Test parameter: where the test's solids are placed.
#pragma once

#include "SolidShapes.h"

#include <gtest/gtest.h>

#include <string>

// Pairs the name gtest prints for a case, through PlacementName, with the matrix the test's solids
// are built with.
struct Placement {
    std::string name;
    sgCMatrix matrix;
};

inline Placement AtOrigin() {
    return {"AtOrigin", sgCMatrix()};
}
inline Placement TurnedAndFar() {
    return {"TurnedAndFar", sgshapes::FarPlacement()};
}

inline std::string PlacementName(const ::testing::TestParamInfo<Placement>& info) {
    return info.param.name;
}
