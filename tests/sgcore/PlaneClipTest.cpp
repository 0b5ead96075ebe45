// Clipping from a source mesh into another must give exactly what clipping a
// copy of the source in place gives: the same outcome, points and faces in
// the same order, and the source left alone.
#include "src/PlaneClip.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <gp_Vec.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using sgkernel::ClipOutcome;
using sgkernel::HalfSpace;
using sgkernel::MeshFace;
using sgkernel::PolyMesh;

// An L-shaped prism 3 x 3 x 2 with a 2 x 2 notch: cuts across the notch give
// faces of two loops and caps of two parts.
// The mesh of a prism 2 high over the outline of the plan points given.
PolyMesh PrismMesh(const std::vector<std::pair<double, double>>& plan) {
    BRepBuilderAPI_MakePolygon outline;
    for (const auto& [x, y] : plan)
        outline.Add(gp_Pnt(x, y, 0));
    outline.Close();
    BRepBuilderAPI_MakeFace face(outline.Wire(), true);
    BRepPrimAPI_MakePrism prism(face.Face(), gp_Vec(0, 0, 2));
    PolyMesh mesh;
    EXPECT_TRUE(sgkernel::MeshFromShape(prism.Shape(), mesh));
    return mesh;
}

PolyMesh LPrism() {
    return PrismMesh({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
}

HalfSpace Plane(double nx, double ny, double nz, double offset) {
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    return {gp_XYZ(nx / length, ny / length, nz / length), offset, 7};
}

std::string Describe(const PolyMesh& mesh) {
    std::string text;
    for (const gp_XYZ& p : mesh.points)
        text +=
            std::to_string(p.X()) + "," + std::to_string(p.Y()) + "," + std::to_string(p.Z()) + ";";
    text += "|";
    for (const MeshFace& face : mesh.faces) {
        text += "[" + std::to_string(face.origin) + " " + std::to_string(face.normal.X()) + "," +
                std::to_string(face.normal.Y()) + "," + std::to_string(face.normal.Z());
        for (const sgkernel::MeshLoop& loop : face.loops) {
            text += " (";
            for (int id : loop)
                text += std::to_string(id) + " ";
            text += ")";
        }
        text += "]";
    }
    return text;
}

struct ClipCase {
    const char* name;
    HalfSpace half;
    ClipOutcome expected;
};

TEST(PlaneClipTest, ClipFromASourceMatchesClippingACopy) {
    const ClipCase cases[] = {
        {"across both arms", Plane(0, 0, 1, 1.0), ClipOutcome::Cut},
        {"through the notch", Plane(1, 1, 0, 2.5), ClipOutcome::Cut},
        {"oblique", Plane(0.3, -0.2, 1, 1.1), ClipOutcome::Cut},
        {"one arm off", Plane(1, 0, 0, 2.0), ClipOutcome::Cut},
        {"above all", Plane(0, 0, 1, 5.0), ClipOutcome::Kept},
        {"below all", Plane(0, 0, 1, -1.0), ClipOutcome::Empty},
        {"through corners", Plane(1, 0, 0, 1.0), ClipOutcome::Degenerate},
        {"grazing a corner", Plane(1, 0, 0, 1.0 + 1e-6), ClipOutcome::Degenerate},
    };
    const PolyMesh source = LPrism();
    ASSERT_FALSE(source.faces.empty());
    const std::string before = Describe(source);
    for (const ClipCase& c : cases) {
        PolyMesh copy = source;
        const ClipOutcome inPlace = sgkernel::ClipByPlane(copy, c.half);
        EXPECT_EQ(c.expected, inPlace) << c.name;
        // Stale content in the target must not leak into the answer.
        PolyMesh target;
        target.points = {gp_XYZ(9, 9, 9)};
        target.faces.resize(2);
        const ClipOutcome fromSource = sgkernel::ClipByPlane(source, target, c.half);
        EXPECT_EQ(inPlace, fromSource) << c.name;
        EXPECT_EQ(Describe(copy), Describe(target)) << c.name;
        EXPECT_EQ(before, Describe(source)) << c.name;
    }
}

// One scratch shared by a run of clips, failed ones among them, answers as a
// new scratch for each clip: nothing of one clip is left for the next.
TEST(PlaneClipTest, ASharedScratchAnswersAsAFreshOne) {
    const HalfSpace run[] = {Plane(0, 0, 1, 1.0),      Plane(1, 0, 0, 1.0),
                             Plane(1, 1, 0, 2.5),      Plane(0.3, -0.2, 1, 1.1),
                             Plane(0, 1, 0, 1 + 1e-6), Plane(-1, 0, 0, -0.5),
                             Plane(0, 0, 1, 5.0),      Plane(0, 0, -1, -0.2)};
    const PolyMesh source = LPrism();
    sgkernel::ClipScratch shared;
    PolyMesh inPlace = source, inPlaceShared = source;
    for (const HalfSpace& half : run) {
        PolyMesh target, targetShared;
        const ClipOutcome fromSource = sgkernel::ClipByPlane(source, target, half);
        EXPECT_EQ(fromSource, sgkernel::ClipByPlane(source, targetShared, half, shared));
        EXPECT_EQ(Describe(target), Describe(targetShared));
        const ClipOutcome outcome = sgkernel::ClipByPlane(inPlace, half);
        EXPECT_EQ(outcome, sgkernel::ClipByPlane(inPlaceShared, half, shared));
        EXPECT_EQ(Describe(inPlace), Describe(inPlaceShared));
    }
}

TEST(PlaneClipTest, AFailedCutLeavesTheMeshAsItWas) {
    const PolyMesh source = LPrism();
    for (const HalfSpace& half : {Plane(1, 0, 0, 1.0), Plane(0, 1, 0, 1.0 + 1e-6)}) {
        PolyMesh copy = source;
        EXPECT_EQ(ClipOutcome::Degenerate, sgkernel::ClipByPlane(copy, half));
        EXPECT_EQ(Describe(source), Describe(copy));
    }
}

// A prism over a regular polygon of n corners, each point after an unused
// one: the mesh a clip leaves behind holds such points.
PolyMesh PaddedPrism(int n) {
    std::vector<std::pair<double, double>> plan;
    for (int i = 0; i < n; ++i)
        plan.emplace_back(2 * std::cos(2 * M_PI * i / n), 2 * std::sin(2 * M_PI * i / n));
    const PolyMesh mesh = PrismMesh(plan);
    PolyMesh padded;
    for (const gp_XYZ& p : mesh.points) {
        padded.points.push_back(gp_XYZ(50, 50, 50));
        padded.points.push_back(p);
    }
    padded.faces = mesh.faces;
    for (MeshFace& f : padded.faces)
        for (sgkernel::MeshLoop& loop : f.loops)
            for (int& id : loop)
                id = 2 * id + 1;
    return padded;
}

// One target mesh and one scratch taken from clip to clip, as the sector cuts
// take them, answer as a new mesh and scratch for each clip: faces and loops
// left from the clip before (long loops among them) leak into none.
TEST(PlaneClipTest, AReusedTargetAnswersAsAFreshOne) {
    const struct {
        const char* name;
        HalfSpace half;
        ClipOutcome expected;
    } run[] = {
        {"across the caps", Plane(0.2, 0.1, 1, 1.1), ClipOutcome::Cut},
        {"above all", Plane(0, 0, 1, 5.0), ClipOutcome::Kept},
        {"through the middle", Plane(1, 0.05, 0.1, 0.7), ClipOutcome::Cut},
        {"below all", Plane(0, 0, 1, -1.0), ClipOutcome::Empty},
        {"a sliver off one side", Plane(-1, 0.02, 0, 1.9), ClipOutcome::Cut},
        {"grazing a corner", Plane(1, 0, 0, 2.0 - 1e-6), ClipOutcome::Degenerate},
        {"across the caps again", Plane(-0.3, 0.2, 1, 0.9), ClipOutcome::Cut},
    };
    // Caps of 24 corners: longer than a face holds inside itself.
    const PolyMesh source = PaddedPrism(24);
    PolyMesh reused;
    sgkernel::ClipScratch shared;
    for (const auto& c : run) {
        PolyMesh fresh;
        const ClipOutcome expected = sgkernel::ClipByPlane(source, fresh, c.half);
        EXPECT_EQ(c.expected, expected) << c.name;
        EXPECT_EQ(expected, sgkernel::ClipByPlane(source, reused, c.half, shared)) << c.name;
        EXPECT_EQ(Describe(fresh), Describe(reused)) << c.name;
        // An in-place clip after it leaves the reused mesh as it does a fresh one.
        const HalfSpace next = Plane(0.1, 1, 0.2, 0.4);
        EXPECT_EQ(sgkernel::ClipByPlane(fresh, next), sgkernel::ClipByPlane(reused, next, shared))
            << c.name;
        EXPECT_EQ(Describe(fresh), Describe(reused)) << c.name;
    }
}

// The faces with their corners written out, whatever the point numbers.
std::string DescribeCorners(const PolyMesh& mesh) {
    std::string text;
    for (const MeshFace& face : mesh.faces) {
        text += "[" + std::to_string(face.origin);
        for (const sgkernel::MeshLoop& loop : face.loops) {
            text += " (";
            for (int id : loop) {
                const gp_XYZ& p = mesh.points[id];
                text += std::to_string(p.X()) + "," + std::to_string(p.Y()) + "," +
                        std::to_string(p.Z()) + " ";
            }
            text += ")";
        }
        text += "]";
    }
    return text;
}

// Clips of a compacted mesh told its earlier numbers close their cuts as
// clips of the whole mesh: the same faces, each loop from the same corner.
TEST(PlaneClipTest, ACompactedMeshClipsAsTheWholeOne) {
    const struct {
        const char* name;
        int corners;
        std::vector<HalfSpace> run;
    } cases[] = {
        {"one oblique cut", 24, {Plane(0.2, 0.1, 1, 1.1)}},
        {"two cuts", 40, {Plane(0.2, 0.1, 1, 1.1), Plane(1, 0.05, 0.1, 0.7)}},
        {"a cut that keeps all, then one that cuts",
         30,
         {Plane(0, 0, 1, 5.0), Plane(-0.1, 1, 0.3, 0.3)}},
    };
    for (const auto& c : cases) {
        const PolyMesh source = PaddedPrism(c.corners);
        PolyMesh whole, part = source;
        std::vector<int> kept;
        sgkernel::CompactMesh(part, kept);
        ASSERT_EQ(source.points.size() / 2, part.points.size()) << c.name;
        const sgkernel::PointNumbering numbering{&kept, static_cast<int>(source.points.size())};
        sgkernel::ClipScratch scratch;
        PolyMesh compacted;
        for (std::size_t i = 0; i < c.run.size(); ++i) {
            const ClipOutcome expected = i == 0 ? sgkernel::ClipByPlane(source, whole, c.run[i])
                                                : sgkernel::ClipByPlane(whole, c.run[i]);
            const ClipOutcome outcome =
                i == 0 ? sgkernel::ClipByPlane(part, compacted, c.run[i], scratch, &numbering)
                       : sgkernel::ClipByPlane(compacted, c.run[i], scratch, &numbering);
            EXPECT_EQ(expected, outcome) << c.name << " clip " << i;
            EXPECT_EQ(DescribeCorners(whole), DescribeCorners(compacted))
                << c.name << " clip " << i;
        }
    }
}

// Points no face uses decide nothing, wherever they lie: a clip of a prism
// whose unused points sit on the plane, in the band around it or beyond it
// answers as a clip of the prism without them.
TEST(PlaneClipTest, UnusedPointsDecideNothing) {
    const struct {
        const char* name;
        HalfSpace half;
        double unusedAt; // distance of every unused point from the plane
    } cases[] = {
        {"cut, unused points on the plane", Plane(0.2, 0.1, 1, 1.1), 0.0},
        {"cut, unused points in the band", Plane(0.2, 0.1, 1, 1.1), 1e-6},
        {"cut, unused points just inside the band", Plane(0.2, 0.1, 1, 1.1), -1e-6},
        {"cut, unused points beyond", Plane(0.2, 0.1, 1, 1.1), 3.0},
        {"kept, unused points beyond", Plane(0, 0, 1, 5.0), 1.0},
        {"kept, unused points on the plane", Plane(0, 0, 1, 5.0), 0.0},
        {"empty, unused points inside", Plane(0, 0, 1, -1.0), -1.0},
        {"empty, unused points in the band", Plane(0, 0, 1, -1.0), 1e-6},
    };
    const PolyMesh plain = PrismMesh({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
    for (const auto& c : cases) {
        // The points of plain at odd numbers, others between them.
        PolyMesh padded;
        const gp_XYZ onPlane = c.half.normal * (c.half.offset + c.unusedAt);
        for (const gp_XYZ& p : plain.points) {
            padded.points.push_back(onPlane);
            padded.points.push_back(p);
        }
        padded.faces = plain.faces;
        for (MeshFace& f : padded.faces)
            for (sgkernel::MeshLoop& loop : f.loops)
                for (int& id : loop)
                    id = 2 * id + 1;
        PolyMesh expected = plain, fromSource;
        const ClipOutcome outcome = sgkernel::ClipByPlane(expected, c.half);
        EXPECT_EQ(outcome, sgkernel::ClipByPlane(padded, fromSource, c.half)) << c.name;
        EXPECT_EQ(outcome, sgkernel::ClipByPlane(padded, c.half)) << c.name;
        EXPECT_EQ(DescribeCorners(expected), DescribeCorners(padded)) << c.name;
        EXPECT_EQ(DescribeCorners(expected), DescribeCorners(fromSource)) << c.name;
    }
}

// A face whose normal points the wrong way runs back along the cut line:
// cutting it has no answer, and the mesh stays as it was.
TEST(PlaneClipTest, AFaceRunningBackAlongTheCutHasNoAnswer) {
    const struct {
        const char* name;
        HalfSpace half;
    } cases[] = {
        {"level", Plane(0, 0, 1, 1.0)},
        {"oblique", Plane(0.3, -0.2, 1, 1.1)},
        {"through the notch", Plane(1, 1, 0, 2.5)},
    };
    const PolyMesh source = LPrism();
    for (const auto& c : cases)
        for (std::size_t f = 0; f < source.faces.size(); ++f) {
            PolyMesh flipped = source;
            flipped.faces[f].normal.Reverse();
            PolyMesh copy = source;
            if (sgkernel::ClipByPlane(copy, c.half) != ClipOutcome::Cut)
                continue;
            // Faces the plane does not cross keep no direction along it.
            bool in = false, out = false;
            for (const sgkernel::MeshLoop& loop : source.faces[f].loops)
                for (int id : loop) {
                    const double d = c.half.normal.Dot(source.points[id]) - c.half.offset;
                    (d < 0 ? in : out) = true;
                }
            const bool crossed = in && out;
            const std::string before = Describe(flipped);
            const ClipOutcome outcome = sgkernel::ClipByPlane(flipped, c.half);
            if (crossed) {
                EXPECT_EQ(ClipOutcome::Degenerate, outcome) << c.name << " face " << f;
                EXPECT_EQ(before, Describe(flipped)) << c.name << " face " << f;
            } else {
                EXPECT_EQ(ClipOutcome::Cut, outcome) << c.name << " face " << f;
            }
        }
}

// The outcome written out from the rules: a used corner nearer the plane
// than 1e-5 but not within 1e-9 leaves no answer; none beyond keeps all,
// none inside leaves nothing, one on the plane of a cut leaves no answer.
ClipOutcome ReferenceOutcome(const PolyMesh& mesh, const HalfSpace& half) {
    bool in = false, out = false, on = false;
    for (const MeshFace& face : mesh.faces)
        for (const sgkernel::MeshLoop& loop : face.loops)
            for (int id : loop) {
                const double d = half.normal.Dot(mesh.points[id]) - half.offset;
                if (std::abs(d) <= 1e-9)
                    on = true;
                else if (std::abs(d) <= 1e-5)
                    return ClipOutcome::Degenerate;
                else
                    (d < 0.0 ? in : out) = true;
            }
    if (!out)
        return ClipOutcome::Kept;
    if (!in)
        return ClipOutcome::Empty;
    return on ? ClipOutcome::Degenerate : ClipOutcome::Cut;
}

// Random planes, many through or near corners, against the rules: the same
// outcome, and each cut closed, oriented and wholly inside the plane.
TEST(PlaneClipTest, RandomPlanesFollowTheRules) {
    std::mt19937 random(20261213);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const PolyMesh meshes[] = {LPrism(), PaddedPrism(24), PaddedPrism(7)};
    const double nearCorner[] = {0.0, 1e-10, -1e-10, 1e-6, -1e-6, 2e-5, 0.3};
    int counts[4] = {};
    for (const PolyMesh& source : meshes)
        for (int i = 0; i < 300; ++i) {
            gp_XYZ n(unit(random), unit(random), unit(random));
            if (n.Modulus() < 0.1)
                continue;
            n.Normalize();
            // Through a used corner, moved a little or not at all.
            const MeshFace& face = source.faces[random() % source.faces.size()];
            const int corner = face.loops[0][random() % face.loops[0].size()];
            const double shift = nearCorner[random() % std::size(nearCorner)];
            const HalfSpace half{n, n.Dot(source.points[corner]) + shift, 3};
            const ClipOutcome expected = ReferenceOutcome(source, half);
            PolyMesh clipped = source;
            const ClipOutcome outcome = sgkernel::ClipByPlane(clipped, half);
            ++counts[static_cast<int>(outcome)];
            ASSERT_EQ(expected, outcome) << "mesh " << &source - meshes << " plane " << i;
            if (outcome != ClipOutcome::Cut)
                continue;
            EXPECT_TRUE(sgkernel::ClosedAndOriented(clipped)) << i;
            for (const MeshFace& f : clipped.faces)
                for (const sgkernel::MeshLoop& loop : f.loops)
                    for (int id : loop)
                        EXPECT_LE(n.Dot(clipped.points[id]) - half.offset, 1e-9) << i;
        }
    // Every outcome came up.
    for (int count : counts)
        EXPECT_GT(count, 10);
}

} // namespace
