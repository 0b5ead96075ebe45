// Collects the planar faces of a closed body as loops of vertex numbers and
// writes them in the host's 3D component layout: shared edges, signed edge
// references, outward unit normals.
#pragma once

#include "model/ElementShapes.h"

#include <vector>

namespace hostsim {

class BodyBuilder {
  public:
    // A new vertex; its 0-based number.
    int AddVertex(const API_Coord3D& p);
    // One planar face: its outline and holes as vertex numbers (not closed),
    // in either sense. The outline is the loop of largest area; it is turned
    // to run counter-clockwise about outward, the holes against it.
    void AddFace(std::vector<std::vector<int>> loops, const API_Coord3D& outward);
    // Drops vertices that only split a straight edge, numbers the edges and
    // writes the body.
    ElementBody Finish() const;

  private:
    std::vector<API_Coord3D> vertices_;
    std::vector<std::vector<std::vector<int>>> faces_;
};

// The plan contours of a memo polygon with every arc cut into facets
// (kArcFacetsPerTurn per full turn, at least one): outline first, then the
// holes; points not repeated at the end; the outline counter-clockwise, the
// holes clockwise. Throws std::invalid_argument naming what is wrong
// (element names the owner in the message).
std::vector<std::vector<API_Coord>> FacetedContours(const PlanPolygon& polygon,
                                                    const char* element);

// Facets for an arc of the given angle.
int ArcFacets(double arcAngle);

} // namespace hostsim
