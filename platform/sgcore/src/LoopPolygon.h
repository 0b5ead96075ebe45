// Planar polygons straight from point loops, made as lines, contours and a
// face made of them would be.
#pragma once

#include "PlanarPolygon.h"
#include "sgCore.h"

#include <vector>

namespace sgkernel {

enum class LoopFaceResult {
    Made,      // out holds the polygon
    NoOutline, // the outline's contour is not made; code is the contour's
    Refused    // the face is not made; code is the face's
};

// Makes the polygon of face (number faceNumber, for the listener): each line
// as sgCLine::Create would make it, each loop's kept lines as
// sgCContour::CreateContour would join them, the face as sgSurfaces::Face
// would make it of the outline and the holes made. Indexes must lie within
// the points (see LoopIndexesValid).
LoopFaceResult MakeLoopPolygon(const SG_POINT* points, const SG_LOOP_FACE& face, int faceNumber,
                               sgCLoopListener* listener, PlanarPolygon& out, int& code);

// The first steps of MakeLoopPolygon: the lines and the contours of the
// loops. Answers the outline contour's code (SG_ER_BAD_ARGUMENT for a face
// without loops); holes get the holes made.
int MakeLoopContours(const SG_POINT* points, const SG_LOOP_FACE& face, int faceNumber,
                     sgCLoopListener* listener, Loop& outline, std::vector<Loop>& holes);
// Its last step: the face of the contours made; answers the face's code.
int MakeLoopFace(Loop&& outline, std::vector<Loop>&& holes, int faceNumber,
                 sgCLoopListener* listener, PlanarPolygon& out);

// Whether every line of face names points within pointCount, and its loops
// end in order within its lines.
bool LoopIndexesValid(const SG_LOOP_FACE& face, int pointCount);

} // namespace sgkernel
