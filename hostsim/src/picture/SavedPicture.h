// A plan drawing of a database's elements inside a zoom box, as the host's
// 'SAVE' writes it: black lines on white, north up.
#pragma once

#include "hostsim/Project.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hostsim {

struct RgbPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<unsigned char> rgb; // width x height x 3, row by row from the top
};

// The drawing of the elements on shown layers that fall in the box: outlines
// of elements with a polygon, beams and columns by their footprint, pieces
// (bars, stirrups, concrete blocks, mesh sheets) by their shape at their
// real width, scaled to the picture: each row of a piece object from its
// position, each piece of a complex element from its placement point
// ("ironPos", "ironRotate", "ironMirrored"), in section while the complex
// element's "bShowSection" is on (bars end-on as discs of their diameter).
// An object without piece rows is a small mark. The longer side of the
// picture has longSide pixels.
RgbPicture DrawPlan(const Project& p, const ElementList& elements, const Zoom& box,
                    int32_t longSide);

// Writes the picture as a JPEG file; false with a message when it cannot.
bool WriteJpegFile(const std::string& path, const RgbPicture& picture, int quality,
                   std::string* error);

} // namespace hostsim
