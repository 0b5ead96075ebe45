// The mesh the solid building hands back with a joined solid must be the one
// MeshFromShape reads from that solid, and none when MeshFromShape would not
// read it: a face whose loop meets a point twice is not read.
#include "sgCore.h"
#include "src/PlanarPolygon.h"
#include "src/PolyMesh.h"
#include "src/PolyhedronBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sgkernel::Loop;
using sgkernel::PlanarPolygon;

PlanarPolygon Face(Loop outline, std::vector<Loop> holes = {}) {
    PlanarPolygon face;
    face.normal = gp_Dir(sgkernel::LoopAreaVector(outline));
    face.loops.push_back(std::move(outline));
    for (Loop& hole : holes)
        face.loops.push_back(std::move(hole));
    return face;
}

// The faces of the tetrahedron a b c over its base, apex q.
void Tetrahedron(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c, const gp_Pnt& q,
                 std::vector<PlanarPolygon>& faces, bool withBase = true) {
    if (withBase)
        faces.push_back(Face({a, c, b}));
    faces.push_back(Face({a, b, q}));
    faces.push_back(Face({b, c, q}));
    faces.push_back(Face({c, a, q}));
}

std::string Difference(const sgkernel::PolyMesh& kept, const sgkernel::PolyMesh& read) {
    if (kept.points.size() != read.points.size())
        return "point counts differ";
    for (std::size_t i = 0; i < kept.points.size(); ++i)
        if (!kept.points[i].IsEqual(read.points[i], 0.0))
            return "point " + std::to_string(i) + " differs";
    if (kept.faces.size() != read.faces.size())
        return "face counts differ";
    for (std::size_t f = 0; f < kept.faces.size(); ++f)
        if (kept.faces[f].loops != read.faces[f].loops ||
            !kept.faces[f].normal.IsEqual(read.faces[f].normal, 0.0))
            return "face " + std::to_string(f) + " differs";
    return "";
}

TEST(JoinedSolidReadTest, KeptMeshIsTheOneRead) {
    const gp_Pnt a(0, 0, 0), b(1, 0, 0), p(1, 1, 0), c(2, 1, 0), d(2, 2, 0);
    const gp_Pnt q1(2.0 / 3, 1.0 / 3, 1), q2(5.0 / 3, 4.0 / 3, 1);
    std::vector<PlanarPolygon> tetrahedron;
    Tetrahedron(a, b, p, q1, tetrahedron);
    std::vector<PlanarPolygon> apart = tetrahedron;
    Tetrahedron(gp_Pnt(5, 0, 0), gp_Pnt(6, 0, 0), gp_Pnt(6, 1, 0), gp_Pnt(5.5, 0.5, 1), apart);
    // Two tetrahedra touching at p, their bases one face whose loop meets p
    // twice: every edge still joins two faces.
    std::vector<PlanarPolygon> pinched;
    pinched.push_back(Face({a, p, d, c, p, b}));
    Tetrahedron(a, b, p, q1, pinched, false);
    Tetrahedron(p, c, d, q2, pinched, false);
    // A box with a square hole through top and bottom.
    std::vector<PlanarPolygon> tube;
    {
        const double o = 0, i0 = 1, i1 = 2, e = 3, h = 1;
        auto at = [](double x, double y, double z) { return gp_Pnt(x, y, z); };
        tube.push_back(Face({at(o, o, 0), at(o, e, 0), at(e, e, 0), at(e, o, 0)},
                            {{at(i0, i0, 0), at(i1, i0, 0), at(i1, i1, 0), at(i0, i1, 0)}}));
        tube.push_back(Face({at(o, o, h), at(e, o, h), at(e, e, h), at(o, e, h)},
                            {{at(i0, i0, h), at(i0, i1, h), at(i1, i1, h), at(i1, i0, h)}}));
        const double outer[5][2] = {{o, o}, {e, o}, {e, e}, {o, e}, {o, o}};
        const double inner[5][2] = {{i0, i0}, {i0, i1}, {i1, i1}, {i1, i0}, {i0, i0}};
        for (int k = 0; k < 4; ++k) {
            tube.push_back(
                Face({at(outer[k][0], outer[k][1], 0), at(outer[k + 1][0], outer[k + 1][1], 0),
                      at(outer[k + 1][0], outer[k + 1][1], h), at(outer[k][0], outer[k][1], h)}));
            tube.push_back(
                Face({at(inner[k][0], inner[k][1], 0), at(inner[k + 1][0], inner[k + 1][1], 0),
                      at(inner[k + 1][0], inner[k + 1][1], h), at(inner[k][0], inner[k][1], h)}));
        }
    }
    const struct {
        const char* name;
        const std::vector<PlanarPolygon>& faces;
        bool kept; // whether a mesh comes back
    } cases[] = {
        {"tetrahedron", tetrahedron, true},
        {"two tetrahedra apart", apart, true},
        {"two tetrahedra on one pinched face", pinched, false},
        {"box with a hole through", tube, true},
    };
    for (const auto& c : cases) {
        std::vector<const PlanarPolygon*> polygons;
        for (const PlanarPolygon& face : c.faces)
            polygons.push_back(&face);
        TopoDS_Shape shape;
        sgkernel::PolyMesh kept;
        ASSERT_EQ(SG_ER_SUCCESS, sgkernel::BuildClosedSolid(polygons, shape, &kept)) << c.name;
        sgkernel::PolyMesh read;
        const bool readable = sgkernel::MeshFromShape(shape, read);
        EXPECT_EQ(c.kept, !kept.faces.empty()) << c.name;
        EXPECT_EQ(readable, !kept.faces.empty()) << c.name;
        if (readable && !kept.faces.empty())
            EXPECT_EQ("", Difference(kept, read)) << c.name;
    }
}

} // namespace
