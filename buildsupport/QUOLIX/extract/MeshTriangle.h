// Triangle records of a piece's mesh, the triangle normal and the two merge
// tolerances of the mesh maps.
#pragma once

#include "geom/Vec3.h"

#include <boost/container/static_vector.hpp>

#include <cstdint>
#include <vector>

// One edge that a triangle shares with another triangle. a and b run the way
// the first of the two triangles runs along the edge.
struct TriangleNeighbour {
    SG_POINT a;
    SG_POINT b;
    int32_t other = -1;
};

// A triangle's neighbours: one at most for each of its three edges.
using TriangleNeighbours = boost::container::static_vector<TriangleNeighbour, 3>;

struct MeshTriangle {
    SG_POINT p0;
    SG_POINT p1;
    SG_POINT p2;
    SG_POINT normal;
    // Same unit normal again; only the rotation onto the target reads it.
    SG_POINT faceNormal;
    TriangleNeighbours neighbours;
    TriangleNeighbours coplanarNeighbours;
    TriangleNeighbours creaseNeighbours;
    bool visited = false;

    MeshTriangle() = default;
    // Stores the corners in reverse order: p0 := c, p1 := b, p2 := a.
    // Normals are left zero.
    MeshTriangle(const SG_POINT& a, const SG_POINT& b, const SG_POINT& c);
};

// Unit normal (p1 - p0) x (p2 - p0); components below 1e-5 in magnitude are
// set to 0 afterwards (without normalising again).
SG_POINT TriangleNormal(const MeshTriangle& triangle);

// The same for the triangle p0, p1, p2.
SG_POINT TriangleNormal(const SG_POINT& p0, const SG_POINT& p1, const SG_POINT& p2);

// Merge tolerances of the mesh maps: 0.001 and 1e-7 until the first
// extraction sets both.
double PointTolerance();
double EdgeTolerance();

// Sets both tolerances to half the shortest triangle edge less 2^-52.
void UpdateMeshTolerance(const std::vector<MeshTriangle>& triangles);

// The same for the triangles of corners, three a triangle (a last one or two
// left over belong to none).
void UpdateMeshToleranceFromCorners(const std::vector<SG_POINT>& corners);

// Distance of p and q below the point tolerance.
bool PointsCoincide(const SG_POINT& p, const SG_POINT& q);

void ClearTriangleVisited(std::vector<MeshTriangle>& triangles);
