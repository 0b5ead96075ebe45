// Reading a solid into the indexed mesh chains each wire's edges directly
// instead of running the kernel's wire explorer, and a solid the kernel layer
// joins itself keeps the mesh it was made from. All must give the same mesh:
// the same points, faces and loops, each loop from the same corner. Checked on
// the random walls and bands of the differential test, on the pieces the
// fast path and the general Boolean (its own wires) make of them and on the
// kernel's boxes.
#include "SolidShapes.h"
#include "WallCases.h"
#include "src/ObjectsImpl.h"
#include "src/PlanarIntersection.h"
#include "src/PolyMesh.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <TopExp_Explorer.hxx>

#include <gtest/gtest.h>

#include <sstream>

using namespace wallcases;
using sgshapes::Build;
using sgshapes::Owned;

namespace {

struct ChainGuard {
    ~ChainGuard() {
        sgkernel::SetWireChainEnabled(true);
        sgkernel::SetPlanarIntersectionEnabled(true);
    }
};

// Empty when both meshes are the same, else what differs.
std::string Difference(const sgkernel::PolyMesh& chained, const sgkernel::PolyMesh& explored) {
    if (chained.points.size() != explored.points.size())
        return "point counts differ";
    for (std::size_t i = 0; i < chained.points.size(); ++i)
        if (!chained.points[i].IsEqual(explored.points[i], 0.0))
            return "point " + std::to_string(i) + " differs";
    if (chained.faces.size() != explored.faces.size())
        return "face counts differ";
    for (std::size_t f = 0; f < chained.faces.size(); ++f)
        if (chained.faces[f].loops != explored.faces[f].loops ||
            !chained.faces[f].normal.IsEqual(explored.faces[f].normal, 0.0))
            return "face " + std::to_string(f) + " differs";
    return "";
}

// Empty when both ways read the same mesh (or both refuse it), else what differs.
std::string ReadBothWays(const TopoDS_Shape& shape) {
    sgkernel::PolyMesh chained, explored;
    sgkernel::SetWireChainEnabled(true);
    const bool a = sgkernel::MeshFromShape(shape, chained);
    sgkernel::SetWireChainEnabled(false);
    const bool b = sgkernel::MeshFromShape(shape, explored);
    sgkernel::SetWireChainEnabled(true);
    if (a != b)
        return a ? "only the chain reads it" : "only the explorer reads it";
    return a ? Difference(chained, explored) : "";
}

// Empty when the mesh a solid keeps is the one read from its shape, else
// what differs.
std::string KeptAsRead(const sgC3DObject& solid) {
    if (!solid.impl->mesh)
        return "";
    sgkernel::PolyMesh read;
    if (!sgkernel::MeshFromShape(solid.impl->shape, read))
        return "kept a mesh of a shape that is not read";
    return Difference(*solid.impl->mesh, read);
}

struct Tally {
    int shapes = 0, read = 0, kept = 0;
};

void CheckShape(const std::string& name, const TopoDS_Shape& shape, Tally& tally) {
    ++tally.shapes;
    sgkernel::PolyMesh probe;
    tally.read += sgkernel::MeshFromShape(shape, probe);
    EXPECT_EQ("", ReadBothWays(shape)) << name;
}

void CheckSolid(const std::string& name, const sgC3DObject& solid, Tally& tally) {
    CheckShape(name, solid.impl->shape, tally);
    tally.kept += solid.impl->mesh != nullptr;
    EXPECT_EQ("", KeptAsRead(solid)) << name;
}

template <class Make> void RunFamily(const char* family, std::uint64_t firstSeed, Make make) {
    ChainGuard guard;
    Tally tally;
    for (std::uint64_t seed = firstSeed; seed < firstSeed + 25; ++seed) {
        const WallCase c = make(seed);
        Owned<sgC3DObject> body = Build(c.body, c.placement);
        Owned<sgC3DObject> band = Build(c.band, c.placement);
        ASSERT_TRUE(body && band) << c.name;
        CheckSolid(c.name + " body", *body, tally);
        CheckSolid(c.name + " band", *band, tally);
        for (bool fast : {true, false}) {
            // The general Boolean's pieces carry wires of its own making.
            sgkernel::SetPlanarIntersectionEnabled(fast);
            Owned<sgCGroup> group(sgBoolean::Intersection(*band, *body));
            sgkernel::SetPlanarIntersectionEnabled(true);
            if (group)
                for (const sgC3DObject* piece : group->pieces)
                    CheckSolid(c.name + (fast ? " piece" : " general piece"), *piece, tally);
        }
    }
    std::cout << "[ mesh read ] " << family << ": " << tally.shapes << " shapes, " << tally.read
              << " read, " << tally.kept << " kept from their making\n";
}

TEST(MeshReadTest, StraightWalls) {
    RunFamily("straight", 1000, StraightWallCase);
}

TEST(MeshReadTest, CurvedWalls) {
    RunFamily("curved", 2000, CurvedWallCase);
}

TEST(MeshReadTest, CurvedWallVariants) {
    RunFamily("curved variants", 5000, CurvedVariantCase);
}

TEST(MeshReadTest, RoofOutlines) {
    RunFamily("roof", 6000, RoofOutlineCase);
}

TEST(MeshReadTest, UAndLPlans) {
    RunFamily("plan", 3000, PlanShapeCase);
}

TEST(MeshReadTest, KernelBoxes) {
    ChainGuard guard;
    const struct {
        const char* name;
        TopoDS_Shape shape;
    } cases[] = {
        {"unit box", BRepPrimAPI_MakeBox(1, 1, 1).Shape()},
        {"flat box", BRepPrimAPI_MakeBox(gp_Pnt(-3, 2, 1), 5, 0.2, 3).Shape()},
    };
    for (const auto& c : cases) {
        sgkernel::PolyMesh mesh;
        EXPECT_TRUE(sgkernel::MeshFromShape(c.shape, mesh)) << c.name;
        EXPECT_EQ("", ReadBothWays(c.shape)) << c.name;
    }
}

} // namespace
