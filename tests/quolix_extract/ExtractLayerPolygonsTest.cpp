/*
 * Tests ExtractLayerPolygons by building solids with the sgCore kernel, running the extraction
 * with a SimpleNormalSelector and reading back the JSON text it writes into the answer string. The
 * fixture starts the kernel once for the suite. Its helpers build closed contours from straight
 * lines and extrude them into prisms, with at most one hole. The test owns every kernel object
 * through unique_ptr with a deleter that calls DeleteObject, and it deletes the faces the
 * extraction returns once their count is checked. The cases cover input that is not a body, a
 * wall's front face, a slab bottom with an opening, no accepted face and a non-finite origin.
 */
#include "ExtractLayerPolygons.h"

#include "sgCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

// Kernel objects are released through sgCObject::DeleteObject, so Owned pointers never use plain
// delete on them.
struct Deleter {
    void operator()(sgCObject* o) const { sgCObject::DeleteObject(o); }
};
template <class T> using Owned = std::unique_ptr<T, Deleter>;

class ExtractLayerPolygonsTest : public ::testing::Test {
  protected:
    // Every helper creates kernel objects, so the kernel must be initialised before the first test
    // of the suite runs.
    static void SetUpTestSuite() { sgInitKernel(); }

    // Closed contour through the plan points at height z.
    static Owned<sgCContour> Contour(const std::vector<SG_POINT>& plan, double z) {
        std::vector<sgCObject*> lines;
        for (std::size_t i = 0; i < plan.size(); ++i) {
            const SG_POINT& p = plan[i];
            const SG_POINT& q = plan[(i + 1) % plan.size()];
            lines.push_back(sgCLine::Create(p.x, p.y, z, q.x, q.y, z));
        }
        return Owned<sgCContour>(
            sgCContour::CreateContour(lines.data(), static_cast<int>(lines.size())));
    }

    static Owned<sgC3DObject> Prism(const std::vector<SG_POINT>& plan,
                                    const std::vector<SG_POINT>& hole, double height) {
        Owned<sgCContour> outer = Contour(plan, 0.0);
        // With an empty hole list inner stays null, and Extrude then gets a null hole array and a
        // count of 0.
        Owned<sgCContour> inner = hole.empty() ? nullptr : Contour(hole, 0.0);
        const sgCContour* holes[] = {inner.get()};
        return Owned<sgC3DObject>(sgKinematic::Extrude(*outer, inner ? holes : nullptr,
                                                       inner ? 1 : 0, {0, 0, height}, true));
    }

    static picojson::value Parse(const std::string& text) {
        picojson::value v;
        // picojson::parse returns an error text that is empty on success; EXPECT rather than
        // ASSERT lets the test go on with whatever v holds.
        EXPECT_EQ(picojson::parse(v, text), "");
        return v;
    }

    static void DeleteAll(std::vector<sgCObject*>& faces) {
        for (sgCObject* f : faces)
            sgCObject::DeleteObject(f);
    }
};

// Both a line and a null pointer give no faces and leave the answer untouched; contrast the empty
// document written when a body has no accepted face.
TEST_F(ExtractLayerPolygonsTest, PieceThatIsNotABodyLeavesTheAnswer) {
    Owned<sgCObject> line(sgCLine::Create(0, 0, 0, 1, 0, 0));
    ASSERT_TRUE(line);
    std::string answer = "kept";
    const SimpleNormalSelector front({0, 1, 0}, false);
    EXPECT_TRUE(
        ExtractLayerPolygons(line.get(), front, {0, -1, 0}, answer, false, std::nullopt).empty());
    EXPECT_TRUE(
        ExtractLayerPolygons(nullptr, front, {0, -1, 0}, answer, false, std::nullopt).empty());
    EXPECT_EQ(answer, "kept");
}

TEST_F(ExtractLayerPolygonsTest, WallPieceGivesOneRectangleAndOneFace) {
    Owned<sgC3DObject> piece = Prism({{0, 0, 0}, {4, 0, 0}, {4, 0.2, 0}, {0, 0.2, 0}}, {}, 2.0);
    ASSERT_TRUE(piece);
    std::string answer = "old";
    const SimpleNormalSelector front({0, 1, 0}, false);
    std::vector<sgCObject*> faces =
        ExtractLayerPolygons(piece.get(), front, {0, -1, 0}, answer, false, SG_POINT{1, 5, 0.5});
    EXPECT_EQ(faces.size(), 1u);
    DeleteAll(faces);

    const picojson::value doc = Parse(answer);
    const picojson::array& polygons = doc.get("polygons").get<picojson::array>();
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].get("outerIndex").get<double>(), 0.0);
    const picojson::array& loops = polygons[0].get("loops").get<picojson::array>();
    ASSERT_EQ(loops.size(), 1u);
    const picojson::array& points = loops[0].get<picojson::array>();
    // Five points for a rectangle's four corners: the loop repeats its first point, which the
    // perimeter check in the slab test also needs.
    ASSERT_EQ(points.size(), 5u);
    for (const picojson::value& p : points) {
        const double x = p.get("x").get<double>(), z = p.get("z").get<double>();
        // x of -1 and 3 is the face's span from 0 to 4 shifted by the origin's x of 1, while z
        // stays at 0 or 2 and y is written as 0.
        EXPECT_TRUE(std::fabs(x + 1) < 1e-9 || std::fabs(x - 3) < 1e-9) << x;
        EXPECT_TRUE(std::fabs(z) < 1e-9 || std::fabs(z - 2) < 1e-9) << z;
        EXPECT_EQ(p.get("y").get<double>(), 0.0);
    }
}

TEST_F(ExtractLayerPolygonsTest, SlabBottomWithOpeningNamesTheLongerLoopOuter) {
    Owned<sgC3DObject> piece = Prism({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}},
                                     {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}}, 1.0);
    ASSERT_TRUE(piece);
    std::string answer;
    const SimpleNormalSelector down({0, 0, 1}, false);
    std::vector<sgCObject*> faces =
        ExtractLayerPolygons(piece.get(), down, {0, 0, 1}, answer, false, std::nullopt);
    EXPECT_EQ(faces.size(), 1u);
    DeleteAll(faces);

    const picojson::value doc = Parse(answer);
    const picojson::value& polygon = doc.get("polygons").get<picojson::array>().at(0);
    const picojson::array& loops = polygon.get("loops").get<picojson::array>();
    ASSERT_EQ(loops.size(), 2u);
    // outerIndex is stored as a JSON number, so it is read as a double and turned into an index.
    const std::size_t outer = static_cast<std::size_t>(polygon.get("outerIndex").get<double>());
    ASSERT_LT(outer, 2u);
    auto perimeter = [](const picojson::value& loop) {
        const picojson::array& pts = loop.get<picojson::array>();
        double sum = 0.0;
        // Only consecutive pairs are summed and only in x and y, so the 3 by 3 square reaches 12
        // only because its loop repeats its first point.
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            sum += std::hypot(pts[i + 1].get("x").get<double>() - pts[i].get("x").get<double>(),
                              pts[i + 1].get("y").get<double>() - pts[i].get("y").get<double>());
        return sum;
    };
    EXPECT_NEAR(perimeter(loops[outer]), 12.0, 1e-9);
    // With exactly two loops, 1 - outer picks the one that is not the outer loop.
    EXPECT_NEAR(perimeter(loops[1 - outer]), 4.0, 1e-9);
}

TEST_F(ExtractLayerPolygonsTest, NoAcceptedFaceWritesAnEmptyDocument) {
    Owned<sgC3DObject> piece = Prism({{0, 0, 0}, {4, 0, 0}, {4, 0.2, 0}, {0, 0.2, 0}}, {}, 2.0);
    std::string answer = "old";
    // The direction (1,1,0) matches none of the prism's face normals, so nothing is accepted and
    // the answer is replaced by a document with no polygons.
    const SimpleNormalSelector slanted({1, 1, 0}, false);
    EXPECT_TRUE(ExtractLayerPolygons(piece.get(), slanted, {0, -1, 0}, answer, false, std::nullopt)
                    .empty());
    EXPECT_EQ(answer, "{\"polygons\":[]}");
}

// The error must reach the request so that it fails as a whole instead of
// answering the other pieces as a success.
TEST_F(ExtractLayerPolygonsTest, NonFiniteCoordinateFailsTheExtractionAndKeepsTheAnswer) {
    Owned<sgC3DObject> piece = Prism({{0, 0, 0}, {4, 0, 0}, {4, 0.2, 0}, {0, 0.2, 0}}, {}, 2.0);
    std::string answer = "old";
    const SimpleNormalSelector front({0, 1, 0}, false);
    const SG_POINT badOrigin{std::nan(""), 0, 0};
    EXPECT_THROW(ExtractLayerPolygons(piece.get(), front, {0, -1, 0}, answer, false, badOrigin),
                 std::overflow_error);
    EXPECT_EQ(answer, "old");
}

} // namespace
