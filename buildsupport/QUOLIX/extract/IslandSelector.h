// Islands (planar faces of a piece's mesh) and the selectors that decide
// which of them form the answer polygons.
#pragma once

#include "MeshTriangle.h"

#include <boost/container/flat_map.hpp>
#include <boost/container/small_vector.hpp>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// Connection of an island to one adjacent island across a shared edge.
struct IslandLink {
    int32_t otherTriangle = -1; // the adjacent island's triangle at the edge
    int32_t ownTriangle = -1;   // this island's triangle at the edge
    SG_POINT a;
    SG_POINT b;
};

// An island's links by the adjacent island, in ascending order; most
// islands have a few.
using IslandLinks =
    boost::container::flat_map<int32_t, IslandLink, std::less<int32_t>,
                               boost::container::small_vector<std::pair<int32_t, IslandLink>, 4>>;

struct Island {
    std::vector<int32_t> triangles; // flood-fill order, seed first
    IslandLinks links;
    bool visited = false;
    bool selected = false;
    sgCMatrix unfold; // identity until the group walk sets it
};

class IslandSelector {
  public:
    virtual ~IslandSelector() = default;
    virtual bool Select(const std::vector<MeshTriangle>& triangles, const Island& island) const = 0;
};

// Accepts islands whose normal equals direction (negated unless internal).
class SimpleNormalSelector : public IslandSelector {
  public:
    SimpleNormalSelector(const SG_POINT& direction, bool internal);
    bool Select(const std::vector<MeshTriangle>& triangles, const Island& island) const override;
    const SG_POINT& Direction() const { return direction_; }

  private:
    SG_POINT direction_;
};

// Accepts vertical islands that face away from the centre (towards it when
// internal): turned less than 89.5 degrees from the radial direction. Radial
// end faces, reveals and faces that look back are rejected.
class CylindricalSelector : public IslandSelector {
  public:
    CylindricalSelector(const SG_POINT& centre, bool internal);
    bool Select(const std::vector<MeshTriangle>& triangles, const Island& island) const override;

  private:
    SG_POINT centre_;
    bool internal_;
};

// Whether selector may accept an island of triangles with this normal: false
// only for normals far from every normal it takes (a margin of 1e-2 against
// its 1e-5), so that leaving such triangles out of the mesh changes no island
// it accepts. True for selectors it does not know.
bool MayBeSelected(const IslandSelector& selector, const SG_POINT& normal);

// MayBeSelected for one selector, which kind of selector it is looked up once.
class CandidateNormals {
  public:
    explicit CandidateNormals(const IslandSelector& selector);
    bool operator()(const SG_POINT& normal) const;

  private:
    enum class Kind { Simple, Cylindrical, Any };
    Kind kind_ = Kind::Any;
    SG_POINT direction_;
};
