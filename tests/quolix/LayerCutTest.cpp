// The cut-and-extract stage and the request firewall: an error in one
// piece's extraction fails the whole request instead of answering the other
// pieces as a success.
#include "LayerCut.h"
#include "PlanContour.h"
#include "PolygonCallProtocol.h"
#include "QUOLIX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace quolix {
namespace {

KernelPtr<sgC3DObject> Prism(std::vector<SG_POINT> plan, double height) {
    const KernelPtr<sgCContour> contour = ClosedPlanContour(plan.data(), plan.size());
    return SweptBand(contour.get(), SG_POINT{0, 0, height});
}

// A U in plan (legs along +y at x 0..1 and 3..4) cut by a band over the legs'
// ends: two pieces, each with one face looking along -y.
void CutU(const std::optional<SG_POINT>& origin, std::string& answer) {
    const KernelPtr<sgC3DObject> body = Prism(
        {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {3, 3, 0}, {3, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}},
        2.0);
    const KernelPtr<sgC3DObject> band =
        Prism({{-1, 2, -1}, {5, 2, -1}, {5, 2.5, -1}, {-1, 2.5, -1}}, 4.0);
    ASSERT_TRUE(body && band);
    const SimpleNormalSelector selector({0, 1, 0}, false);
    LayerExtraction extraction;
    extraction.selector = &selector;
    extraction.target = {0, -1, 0};
    extraction.origin = origin;
    CutAndExtract(band.get(), body.get(), extraction, answer);
}

int32_t CutUWithBadOrigin(std::string_view /*request*/, std::string& answer) {
    CutU(SG_POINT{std::nan(""), 0, 0}, answer);
    return 0;
}

TEST(LayerCutTest, AllPiecesGoIntoOneDocument) {
    std::string answer = "old";
    CutU(SG_POINT{0, 0, 0}, answer);
    picojson::value root;
    ASSERT_EQ("", picojson::parse(root, answer));
    EXPECT_EQ(2u, root.get("polygons").get<picojson::array>().size());
}

TEST(LayerCutTest, NonFiniteCoordinateFailsTheRequestAndKeepsTheAnswer) {
    std::string answer = "old";
    EXPECT_THROW(CutU(SG_POINT{std::nan(""), 0, 0}, answer), std::overflow_error);
    EXPECT_EQ("old", answer);

    AnswerText() = "kept";
    int32_t length = 0;
    EXPECT_EQ(QUOLIX_BAD_REQUEST, RunPolygonRequest("{}", nullptr, &length, CutUWithBadOrigin));
    EXPECT_EQ(5, length);
    EXPECT_EQ("kept", AnswerText());
    AnswerText().clear();
}

// Whatever a routine raises after writing into its answer, the kept answer is
// the one from before and the failure is a code.
template <class E> int32_t WriteThenThrow(std::string_view, std::string& answer) {
    answer = "half";
    if constexpr (std::is_default_constructible_v<E>)
        throw E();
    else
        throw E("failed");
}
int32_t WriteThenThrowInt(std::string_view, std::string& answer) {
    answer = "half";
    throw 7;
}

TEST(RunPolygonRequestTest, ExceptionsBecomeCodesAndKeepTheAnswer) {
    const struct {
        const char* name;
        RequestRoutine routine;
        int32_t code;
    } cases[] = {
        {"type error", WriteThenThrow<std::runtime_error>, QUOLIX_BAD_REQUEST},
        {"overflow", WriteThenThrow<std::overflow_error>, QUOLIX_BAD_REQUEST},
        {"out of range", WriteThenThrow<std::out_of_range>, QUOLIX_BAD_REQUEST},
        {"no memory", WriteThenThrow<std::bad_alloc>, QUOLIX_FAILED},
        {"not an exception class", WriteThenThrowInt, QUOLIX_FAILED},
    };
    for (const auto& c : cases) {
        AnswerText() = "kept";
        int32_t length = 0;
        EXPECT_EQ(c.code, RunPolygonRequest("{}", nullptr, &length, c.routine)) << c.name;
        EXPECT_EQ(5, length) << c.name;
        EXPECT_EQ("kept", AnswerText()) << c.name;
    }
    AnswerText().clear();
}

} // namespace
} // namespace quolix
