// Faces, sewn solids and extrusions made straight from point loops against
// the same made of line, contour and face objects: the same lines, contours
// and faces refused with the same codes in the same order, the same last
// error, and the same solid (the mesh it keeps, and the mesh read from its
// shape: points, faces and loops in the same order, bit for bit). The cases
// are random prisms, some with a hole through them, with lines that the
// kernel refuses, loops that do not close, faces off their plane and faces
// left out.
#include "../common/PortableRandom.h"
#include "MeshDifference.h"
#include "RandomCaseCount.h"
#include "SolidShapes.h"
#include "src/ObjectsImpl.h"
#include "src/PolyMesh.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using sgshapes::Owned;
using testcommon::PortableRandom;

namespace {

// One face as loops of lines between points.
using LoopLines = std::vector<SG_LOOP_LINE>;
using FaceLines = std::vector<LoopLines>;

struct LoopCase {
    std::vector<SG_POINT> points;
    std::vector<FaceLines> faces;
};

// What was refused: kind (0 line, 1 loop, 2 face), face, loop, line, code.
using Event = std::array<int, 5>;

class Recorder : public sgCLoopListener {
  public:
    void LineRefused(int face, int loop, int line, int code) override {
        events.push_back({0, face, loop, line, code});
    }
    void LoopRefused(int face, int loop, int code) override {
        events.push_back({1, face, loop, -1, code});
    }
    void FaceRefused(int face, int code) override { events.push_back({2, face, -1, -1, code}); }
    std::vector<Event> events;
};

// The loops of one face in the flat form the kernel takes.
struct FlatFace {
    std::vector<SG_LOOP_LINE> lines;
    std::vector<int> ends;
    SG_LOOP_FACE Face() const {
        SG_LOOP_FACE face;
        face.lines = lines.data();
        face.loopEnds = ends.data();
        face.loopCount = static_cast<int>(ends.size());
        return face;
    }
};

FlatFace Flatten(const FaceLines& face) {
    FlatFace flat;
    for (const LoopLines& loop : face) {
        flat.lines.insert(flat.lines.end(), loop.begin(), loop.end());
        flat.ends.push_back(static_cast<int>(flat.lines.size()));
    }
    return flat;
}

// The contour of one loop made of line objects, as a caller of the object
// path makes it; refusals recorded.
Owned<sgCContour> ObjectContour(const LoopCase& c, const LoopLines& loop, int face, int k,
                                std::vector<Event>& events) {
    std::vector<sgCObject*> lines;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const SG_POINT& a = c.points[loop[i].from];
        const SG_POINT& b = c.points[loop[i].to];
        if (sgCObject* line = sgCLine::Create(a.x, a.y, a.z, b.x, b.y, b.z))
            lines.push_back(line);
        else
            events.push_back({0, face, k, static_cast<int>(i), sgGetLastError()});
    }
    sgCContour* contour = sgCContour::CreateContour(lines.data(), static_cast<int>(lines.size()));
    if (!contour) {
        events.push_back({1, face, k, -1, sgGetLastError()});
        for (sgCObject* line : lines)
            sgCObject::DeleteObject(line);
    }
    return Owned<sgCContour>(contour);
}

// The face of line, contour and face objects; none when its outline or the
// face is refused.
Owned<sgCObject> ObjectFace(const LoopCase& c, const FaceLines& face, int f,
                            std::vector<Event>& events) {
    Owned<sgCContour> outer;
    std::vector<Owned<sgCContour>> holes;
    for (std::size_t k = 0; k < face.size(); ++k) {
        Owned<sgCContour> contour = ObjectContour(c, face[k], f, static_cast<int>(k), events);
        if (k == 0)
            outer = std::move(contour);
        else if (contour)
            holes.push_back(std::move(contour));
    }
    if (!outer)
        return nullptr;
    std::vector<const sgCContour*> holeList;
    for (const auto& h : holes)
        holeList.push_back(h.get());
    Owned<sgCObject> made(sgSurfaces::Face(*outer, holeList.empty() ? nullptr : holeList.data(),
                                           static_cast<int>(holeList.size())));
    if (!made)
        events.push_back({2, f, -1, -1, sgGetLastError()});
    return made;
}

using sgtest::MeshDifference;

// Empty when both solids are the same (or both none), else what differs.
std::string SolidDifference(const sgC3DObject* a, const sgC3DObject* b) {
    if (!a || !b)
        return a == b ? "" : (a ? "only the objects made a solid" : "only the loops made a solid");
    if ((a->impl->mesh == nullptr) != (b->impl->mesh == nullptr))
        return "only one keeps a mesh";
    if (a->impl->mesh) {
        const std::string kept = MeshDifference(*a->impl->mesh, *b->impl->mesh);
        if (!kept.empty())
            return "kept mesh: " + kept;
    }
    if (a->impl->shape.IsSolid() != b->impl->shape.IsSolid())
        return "one is a solid, the other a compound";
    sgkernel::PolyMesh readA, readB;
    const bool ra = sgkernel::MeshFromShape(a->impl->shape, readA);
    const bool rb = sgkernel::MeshFromShape(b->impl->shape, readB);
    if (ra != rb)
        return "only one shape is read";
    const std::string read = ra ? MeshDifference(readA, readB) : "";
    return read.empty() ? "" : "shape: " + read;
}

std::string PolygonDifference(const sgkernel::PlanarPolygon& a, const sgkernel::PlanarPolygon& b) {
    if (a.loops.size() != b.loops.size())
        return "loop counts differ";
    for (std::size_t k = 0; k < a.loops.size(); ++k) {
        if (a.loops[k].size() != b.loops[k].size())
            return "loop " + std::to_string(k) + " sizes differ";
        for (std::size_t i = 0; i < a.loops[k].size(); ++i)
            if (!a.loops[k][i].IsEqual(b.loops[k][i], 0.0))
                return "loop " + std::to_string(k) + " point " + std::to_string(i) + " differs";
    }
    if (!a.normal.IsEqual(b.normal, 0.0) || a.deviation != b.deviation)
        return "planes differ";
    return "";
}

int AddPoint(LoopCase& c, const SG_POINT& p) {
    c.points.push_back(p);
    return static_cast<int>(c.points.size()) - 1;
}

LoopLines RunOf(const std::vector<int>& ids) {
    LoopLines loop;
    for (std::size_t i = 0; i < ids.size(); ++i)
        loop.push_back({ids[i], ids[(i + 1) % ids.size()]});
    return loop;
}

// Angles of a star-shaped ring, increasing.
std::vector<SG_POINT> Ring(PortableRandom& random, int n, double rMin, double rMax, double z) {
    std::vector<SG_POINT> ring;
    for (int i = 0; i < n; ++i) {
        const double a = (i + random.Uniform(0.1, 0.9)) * 6.283185307179586 / n;
        const double r = random.Uniform(rMin, rMax);
        ring.push_back({r * std::cos(a), r * std::sin(a), z});
    }
    return ring;
}

// A prism over a random ring, maybe with a hole through it; faces run
// either way.
LoopCase Prism(PortableRandom& random) {
    LoopCase c;
    const int n = random.Int(3, 10);
    const double h = random.Uniform(0.5, 3.0);
    const bool hole = random.Chance(0.4);
    std::vector<int> bottom, top, holeBottom, holeTop;
    for (const SG_POINT& p : Ring(random, n, 2.0, 3.0, 0.0)) {
        bottom.push_back(AddPoint(c, p));
        top.push_back(AddPoint(c, {p.x, p.y, h}));
    }
    const int m = random.Int(3, 6);
    if (hole)
        for (const SG_POINT& p : Ring(random, m, 0.3, 0.9, 0.0)) {
            holeBottom.push_back(AddPoint(c, p));
            holeTop.push_back(AddPoint(c, {p.x, p.y, h}));
        }
    auto reversed = [](std::vector<int> ids) {
        std::reverse(ids.begin(), ids.end());
        return ids;
    };
    auto maybeTurned = [&](std::vector<int> ids) {
        return random.Chance(0.3) ? reversed(std::move(ids)) : ids;
    };
    FaceLines cap0{RunOf(maybeTurned(reversed(bottom)))};
    FaceLines cap1{RunOf(maybeTurned(top))};
    if (hole) {
        cap0.push_back(RunOf(maybeTurned(holeBottom)));
        cap1.push_back(RunOf(maybeTurned(reversed(holeTop))));
    }
    c.faces.push_back(cap0);
    c.faces.push_back(cap1);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        c.faces.push_back({RunOf(maybeTurned({bottom[i], bottom[j], top[j], top[i]}))});
    }
    for (int i = 0; hole && i < m; ++i) {
        const int j = (i + 1) % m;
        c.faces.push_back(
            {RunOf(maybeTurned({holeBottom[j], holeBottom[i], holeTop[i], holeTop[j]}))});
    }
    return c;
}

// Spoils a random line of a random loop in one of the ways the kernel must
// answer as the objects do.
void Spoil(PortableRandom& random, LoopCase& c) {
    FaceLines& face = c.faces[random.Int(0, static_cast<int>(c.faces.size()) - 1)];
    LoopLines& loop = face[random.Int(0, static_cast<int>(face.size()) - 1)];
    if (loop.empty())
        return;
    const int i = random.Int(0, static_cast<int>(loop.size()) - 1);
    const SG_POINT to = c.points[loop[i].to];
    const double nan = std::numeric_limits<double>::quiet_NaN();
    switch (random.Int(0, 8)) {
    case 0: // a line of no length before it
        loop.insert(loop.begin() + i, {loop[i].from, loop[i].from});
        break;
    case 1: { // a line shorter than the join tolerance after it, to a copy
        const int near = AddPoint(c, {to.x + 4e-7, to.y, to.z});
        loop.insert(loop.begin() + i + 1, {loop[i].to, near});
        loop[(i + 2) % loop.size()].from = near;
        break;
    }
    case 2: // ends at a copy of its point, the next starting from the original
        loop[i].to = AddPoint(c, to);
        break;
    case 3: // ends a little off the next start: the loop does not close
        loop[i].to = AddPoint(c, {to.x, to.y + random.Uniform(2e-6, 1e-3), to.z});
        break;
    case 4: // a point that is not a number
        loop[i].to = AddPoint(c, {nan, to.y, to.z});
        break;
    case 5: // off the face's plane
        loop[i].to = AddPoint(c, {to.x, to.y, to.z + random.Uniform(1e-4, 0.1)});
        loop[(i + 1) % loop.size()].from = loop[i].to;
        break;
    case 6: // a loop of one line
        loop.assign(1, loop[i]);
        break;
    case 7: // an empty loop
        loop.clear();
        break;
    default: // a face left out
        if (c.faces.size() > 1)
            c.faces.erase(c.faces.begin() + random.Int(0, static_cast<int>(c.faces.size()) - 1));
        break;
    }
}

LoopCase RandomCase(std::uint64_t seed) {
    PortableRandom random(seed);
    LoopCase c = Prism(random);
    const int spoils = random.Chance(0.4) ? 0 : random.Int(1, 3);
    for (int s = 0; s < spoils; ++s)
        Spoil(random, c);
    return c;
}

std::string Describe(const std::vector<Event>& events) {
    std::ostringstream out;
    for (const Event& e : events)
        out << "[" << e[0] << " " << e[1] << " " << e[2] << " " << e[3] << " " << e[4] << "]";
    return out.str();
}

struct Tally {
    int solids = 0, refusals = 0;
};

TEST(LoopFacesTest, SewnLoopsMakeTheSolidOfTheObjectPath) {
    Tally tally;
    const int cases = 3 * sgtest::RandomCaseCount();
    for (int seed = 1; seed <= cases; ++seed) {
        const LoopCase c = RandomCase(static_cast<std::uint64_t>(seed));
        SCOPED_TRACE(testing::Message() << "seed " << seed);

        std::vector<Event> objectEvents;
        std::vector<Owned<sgCObject>> faces;
        std::vector<sgCObject*> raw;
        for (std::size_t f = 0; f < c.faces.size(); ++f)
            if (Owned<sgCObject> face =
                    ObjectFace(c, c.faces[f], static_cast<int>(f), objectEvents)) {
                raw.push_back(face.get());
                faces.push_back(std::move(face));
            }
        Owned<sgC3DObject> byObjects(
            sgSurfaces::SewSurfaces(raw.data(), static_cast<int>(raw.size())));
        const int objectError = sgGetLastError();

        std::vector<FlatFace> flat;
        for (const FaceLines& face : c.faces)
            flat.push_back(Flatten(face));
        std::vector<SG_LOOP_FACE> loopFaces;
        for (const FlatFace& face : flat)
            loopFaces.push_back(face.Face());
        Recorder recorder;
        Owned<sgC3DObject> byLoops(
            sgSurfaces::SewLoops(c.points.data(), static_cast<int>(c.points.size()),
                                 loopFaces.data(), static_cast<int>(loopFaces.size()), &recorder));
        EXPECT_EQ(sgGetLastError(), objectError);
        EXPECT_EQ(Describe(recorder.events), Describe(objectEvents));
        EXPECT_EQ("", SolidDifference(byObjects.get(), byLoops.get()));
        tally.solids += byLoops != nullptr;
        tally.refusals += !objectEvents.empty();
    }
    // The cases reach both solids and refusals.
    EXPECT_GT(tally.solids, cases / 3);
    EXPECT_GT(tally.refusals, cases / 4);
}

TEST(LoopFacesTest, LoopFaceIsTheFaceOfTheObjectPath) {
    int made = 0, faces = 0;
    for (int seed = 1; seed <= sgtest::RandomCaseCount(); ++seed) {
        const LoopCase c = RandomCase(static_cast<std::uint64_t>(1000 + seed));
        for (std::size_t f = 0; f < c.faces.size(); ++f) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " face " << f);
            std::vector<Event> objectEvents;
            Owned<sgCObject> byObjects = ObjectFace(c, c.faces[f], 0, objectEvents);
            const int objectError = sgGetLastError();
            const FlatFace flat = Flatten(c.faces[f]);
            Recorder recorder;
            Owned<sgCObject> byLoops(sgSurfaces::LoopFace(
                c.points.data(), static_cast<int>(c.points.size()), flat.Face(), &recorder));
            EXPECT_EQ(Describe(recorder.events), Describe(objectEvents));
            ASSERT_EQ(byObjects == nullptr, byLoops == nullptr);
            ++faces;
            if (!byLoops)
                continue;
            EXPECT_EQ(sgGetLastError(), objectError);
            EXPECT_EQ("", PolygonDifference(static_cast<sgCFace*>(byObjects.get())->impl->polygon,
                                            static_cast<sgCFace*>(byLoops.get())->impl->polygon));
            ++made;
        }
    }
    EXPECT_GT(made, faces / 2);
    EXPECT_LT(made, faces);
}

TEST(LoopFacesTest, ExtrudedLoopsMakeTheSolidOfTheObjectPath) {
    int solids = 0;
    const int cases = sgtest::RandomCaseCount();
    for (int seed = 1; seed <= cases; ++seed) {
        const LoopCase c = RandomCase(static_cast<std::uint64_t>(2000 + seed));
        PortableRandom random(static_cast<std::uint64_t>(3000 + seed));
        // A sweep that leaves the base's plane, sometimes along it or not a number.
        SG_POINT vec{random.Uniform(-1, 1), random.Uniform(-1, 1), random.Uniform(0.5, 3)};
        if (random.Chance(0.1))
            vec.z = 0.0;
        if (random.Chance(0.05))
            vec.x = std::numeric_limits<double>::infinity();
        const FaceLines& base = c.faces[random.Int(0, static_cast<int>(c.faces.size()) - 1)];
        SCOPED_TRACE(testing::Message() << "seed " << seed);

        std::vector<Event> objectEvents;
        Owned<sgCContour> outer = ObjectContour(c, base[0], 0, 0, objectEvents);
        std::vector<Owned<sgCContour>> holes;
        std::vector<const sgCContour*> holeList;
        for (std::size_t k = 1; k < base.size(); ++k)
            if (Owned<sgCContour> hole =
                    ObjectContour(c, base[k], 0, static_cast<int>(k), objectEvents)) {
                holeList.push_back(hole.get());
                holes.push_back(std::move(hole));
            }
        Owned<sgC3DObject> byObjects;
        if (outer)
            byObjects.reset(sgKinematic::Extrude(*outer,
                                                 holeList.empty() ? nullptr : holeList.data(),
                                                 static_cast<int>(holeList.size()), vec, true));
        const int objectError = sgGetLastError();

        const FlatFace flat = Flatten(base);
        Recorder recorder;
        Owned<sgC3DObject> byLoops(sgKinematic::ExtrudeLoops(
            c.points.data(), static_cast<int>(c.points.size()), flat.Face(), vec, true, &recorder));
        // The objects' face refusal is the extrusion's answer, not an event.
        std::vector<Event> loopEvents;
        for (const Event& e : recorder.events)
            if (e[0] != 2)
                loopEvents.push_back(e);
        EXPECT_EQ(Describe(loopEvents), Describe(objectEvents));
        if (outer) {
            EXPECT_EQ(sgGetLastError(), objectError);
        } else {
            // Without an outline the answer is the outline contour's refusal.
            for (const Event& e : objectEvents) {
                if (e[0] == 1 && e[2] == 0) {
                    EXPECT_EQ(sgGetLastError(), e[4]);
                }
            }
        }
        EXPECT_EQ("", SolidDifference(byObjects.get(), byLoops.get()));
        solids += byLoops != nullptr;
    }
    EXPECT_GT(solids, cases / 3);
}

TEST(LoopFacesTest, IndexesOutsideThePointsAreBadArguments) {
    const std::vector<SG_POINT> points{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const struct {
        const char* name;
        std::vector<SG_LOOP_LINE> lines;
        std::vector<int> ends;
    } cases[] = {
        {"index past the points", {{0, 1}, {1, 3}, {3, 0}}, {3}},
        {"negative index", {{0, 1}, {1, -1}, {-1, 0}}, {3}},
        {"loop ends before the last", {{0, 1}, {1, 2}, {2, 0}}, {3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SG_LOOP_FACE face;
        face.lines = c.lines.data();
        face.loopEnds = c.ends.data();
        face.loopCount = static_cast<int>(c.ends.size());
        EXPECT_EQ(nullptr, Owned<sgCObject>(sgSurfaces::LoopFace(points.data(), 3, face)));
        EXPECT_EQ(sgGetLastError(), SG_ER_BAD_ARGUMENT);
        EXPECT_EQ(nullptr, Owned<sgC3DObject>(sgSurfaces::SewLoops(points.data(), 3, &face, 1)));
        EXPECT_EQ(sgGetLastError(), SG_ER_BAD_ARGUMENT);
        EXPECT_EQ(nullptr, Owned<sgC3DObject>(
                               sgKinematic::ExtrudeLoops(points.data(), 3, face, {0, 0, 1}, true)));
        EXPECT_EQ(sgGetLastError(), SG_ER_BAD_ARGUMENT);
    }
}

} // namespace
