// The stage shared by the request routines: intersect the layer band with the
// body and extract the layer polygons of every piece.
#pragma once

#include "IslandSelector.h"
#include "KernelPtr.h"

#include <picojson.h>

#include <optional>
#include <string>

namespace quolix {

struct LayerExtraction {
    const IslandSelector* selector = nullptr;
    SG_POINT target;
    bool tilted = false;
    std::optional<SG_POINT> origin;
    // Wall pieces stay in the kernel scene; slab and roof pieces are deleted.
    bool keepPieces = false;
};

// Intersects band and body (either may be missing: then nothing happens) and
// extracts every piece in turn. The polygons of all pieces whose extraction
// reached its answer stage are gathered into one document that replaces
// answer; when none did, answer is left as it was. Extracted faces go to the
// kernel scene. An extraction error is passed on with answer unchanged.
void CutAndExtract(const sgC3DObject* band, const sgC3DObject* body,
                   const LayerExtraction& extraction, std::string& answer);

// CutAndExtract for a slab or roof layer: pieces whose faces look along
// faceNormal, turned to face up.
void ExtractTopLayer(const sgC3DObject* band, const sgC3DObject* body, const SG_POINT& faceNormal,
                     std::string& answer);

} // namespace quolix
