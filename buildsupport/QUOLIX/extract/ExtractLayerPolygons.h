// Face extraction: turns one piece of a cut body into the answer polygons of
// the islands that the selector accepts.
#pragma once

#include "IslandSelector.h"
#include "MeshTriangle.h"
#include "PolygonAnswer.h"

#include <optional>
#include <string>
#include <vector>

class sgCObject;

// Triangulates piece (a 3-D body), selects and unfolds its islands, traces
// their loops and replaces answer with the piece's document. Answers the
// faces made from the polygons; the caller owns them.
// A piece that is not a body or has no triangles, or whose boundary does
// not close, leaves answer unchanged and answers no faces. An error while the
// document is made (std::overflow_error for a non-finite coordinate) leaves
// answer unchanged, deletes the faces made so far and is passed on, so that
// the request fails as a whole.
std::vector<sgCObject*> ExtractLayerPolygons(sgCObject* piece, const IslandSelector& selector,
                                             const SG_POINT& target, std::string& answer,
                                             bool tilted, const std::optional<SG_POINT>& origin);

// The same, but the polygons' texts (as WritePolygon makes them) are appended
// to polygons instead of a document replacing an answer; answered tells
// whether the piece reached its answer stage.
std::vector<sgCObject*> ExtractLayerPolygonTexts(sgCObject* piece, const IslandSelector& selector,
                                                 const SG_POINT& target,
                                                 std::vector<std::string>& polygons, bool& answered,
                                                 bool tilted,
                                                 const std::optional<SG_POINT>& origin);
