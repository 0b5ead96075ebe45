/*
 * Checks how the sgCore factories fail: bad input gives a null object and sets sgGetLastError to a
 * matching code, and a success sets it back to SG_ER_SUCCESS. It also checks who owns the lines
 * after a contour fails, that the scene owns attached objects until Clear, and that the kernel
 * guard turns each thrown type into a null result with an error code.
 */
#include "SolidShapes.h"
#include "sgCore.h"

// The guard is internal; it is tested directly with the exceptions it stops.
#include "../../platform/sgcore/src/KernelState.h"

#include <Standard_DomainError.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace sgshapes;

namespace {

TEST(LineTest, ZeroLengthOrNonFiniteLineIsNone) {
    // Start and end coincide, so the line has no length and the code is SG_ER_DEGENERATE rather
    // than a bad argument.
    EXPECT_EQ(sgCLine::Create(1, 2, 3, 1, 2, 3), nullptr);
    EXPECT_EQ(sgGetLastError(), SG_ER_DEGENERATE);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN coordinate gives SG_ER_BAD_ARGUMENT instead.
    EXPECT_EQ(sgCLine::Create(0, 0, 0, nan, 0, 0), nullptr);
    EXPECT_EQ(sgGetLastError(), SG_ER_BAD_ARGUMENT);
    Owned<sgCObject> line(sgCLine::Create(0, 0, 0, 1, 0, 0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetType(), SG_OT_LINE);
    EXPECT_EQ(sgGetLastError(), SG_ER_SUCCESS);
}

TEST(ContourTest, OpenRunIsNoneAndLeavesTheLinesWithTheCaller) {
    sgCObject* lines[2] = {sgCLine::Create(0, 0, 0, 1, 0, 0), sgCLine::Create(1, 0, 0, 1, 1, 0)};
    // The second line ends at (1,1,0), not back at (0,0,0), so the run is open; the failed call
    // leaves both lines with the caller, who deletes them.
    EXPECT_EQ(sgCContour::CreateContour(lines, 2), nullptr);
    EXPECT_EQ(sgGetLastError(), SG_ER_CONTOUR_NOT_CLOSED);
    ASSERT_NE(lines[0], nullptr);
    EXPECT_EQ(lines[0]->GetType(), SG_OT_LINE);
    sgCObject::DeleteObject(lines[0]);
    sgCObject::DeleteObject(lines[1]);
}

TEST(ContourTest, BadArgumentsAreNone) {
    EXPECT_EQ(sgCContour::CreateContour(nullptr, 3), nullptr);
    sgCObject* none[1] = {nullptr};
    EXPECT_EQ(sgCContour::CreateContour(none, 1), nullptr);
    EXPECT_EQ(sgCContour::CreateContour(none, 0), nullptr);
    // Only the last call's code is checked, though all three calls give null.
    EXPECT_EQ(sgGetLastError(), SG_ER_BAD_ARGUMENT);
}

TEST(ContourTest, ClosedRunTakesTheLines) {
    Owned<sgCContour> contour = MakeContour({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(contour->GetType(), SG_OT_CONTOUR);
}

TEST(FaceTest, NonPlanarOutlineIsNone) {
    // The third corner sits 0.01 above the plane of the other three.
    EXPECT_EQ(MakeFace({{{0, 0, 0}, {1, 0, 0}, {1, 1, 0.01}, {0, 1, 0}}}), nullptr);
    EXPECT_EQ(sgGetLastError(), SG_ER_NOT_PLANAR);
}

TEST(FaceTest, HoleOutsideThePlaneIsNone) {
    // The outline lies at z = 0 and the hole at z = 1.
    EXPECT_EQ(
        MakeFace({{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {{1, 1, 1}, {2, 1, 1}, {2, 2, 1}}}),
        nullptr);
    EXPECT_EQ(sgGetLastError(), SG_ER_NOT_PLANAR);
}

TEST(FaceTest, MissingHoleIsLeftOut) {
    Owned<sgCContour> outer = MakeContour({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
    // A null hole pointer is skipped, and the face is still made.
    const sgCContour* holes[1] = {nullptr};
    Owned<sgCObject> face(sgSurfaces::Face(*outer, holes, 1));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetType(), SG_OT_FACE);
}

TEST(FaceTest, CollinearOutlineIsNone) {
    EXPECT_EQ(MakeFace({{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}}), nullptr);
    EXPECT_EQ(sgGetLastError(), SG_ER_DEGENERATE);
}

TEST(SceneTest, SceneOwnsAttachedObjectsUntilClear) {
    sgCScene* scene = sgCScene::GetScene();
    // The scene is one shared instance, so it is emptied first to make the counts start at zero.
    scene->Clear();
    sgCObject* a = sgCLine::Create(0, 0, 0, 1, 0, 0);
    sgCObject* b = sgCLine::Create(0, 0, 0, 0, 1, 0);
    EXPECT_TRUE(scene->AttachObject(a));
    // Attaching the same object twice, or attaching null, returns false and adds nothing, so the
    // count ends at 2.
    EXPECT_FALSE(scene->AttachObject(a));
    EXPECT_FALSE(scene->AttachObject(nullptr));
    EXPECT_TRUE(scene->AttachObject(b));
    a->SetAttribute(0, 20);
    EXPECT_EQ(a->GetAttribute(0), 20);
    EXPECT_EQ(scene->Count(), 2u);
    // Deleting an attached object takes it out of the scene first.
    sgCObject::DeleteObject(b);
    EXPECT_EQ(scene->Count(), 1u);
    scene->Clear();
    EXPECT_EQ(scene->Count(), 0u);
}

TEST(GuardTest, EveryExceptionBecomesNoneWithAnErrorCode) {
    const auto throwsKernel = []() -> int* { throw Standard_DomainError("bad"); };
    const auto throwsStd = []() -> int* { throw std::runtime_error("bad"); };
    const auto throwsAlloc = []() -> int* { throw std::bad_alloc(); };
    const auto throwsOther = []() -> int* { throw 42; };
    // Kernel exceptions, standard exceptions and a thrown int all map to SG_ER_KERNEL_FAILURE;
    // only std::bad_alloc maps to SG_ER_OUT_OF_MEMORY.
    EXPECT_EQ(sgkernel::Guarded<int*>(nullptr, throwsKernel), nullptr);
    EXPECT_EQ(sgGetLastError(), SG_ER_KERNEL_FAILURE);
    EXPECT_EQ(sgkernel::Guarded<int*>(nullptr, throwsStd), nullptr);
    EXPECT_EQ(sgGetLastError(), SG_ER_KERNEL_FAILURE);
    EXPECT_EQ(sgkernel::Guarded<int*>(nullptr, throwsAlloc), nullptr);
    EXPECT_EQ(sgGetLastError(), SG_ER_OUT_OF_MEMORY);
    EXPECT_EQ(sgkernel::Guarded<int*>(nullptr, throwsOther), nullptr);
    EXPECT_EQ(sgGetLastError(), SG_ER_KERNEL_FAILURE);
}

TEST(KernelTest, InitAndFreeKernelEmptyTheScene) {
    EXPECT_TRUE(sgInitKernel());
    sgCScene::GetScene()->AttachObject(sgCLine::Create(0, 0, 0, 1, 0, 0));
    // Freeing the kernel with true empties the scene, including the line attached just before.
    sgFreeKernel(true);
    EXPECT_EQ(sgCScene::GetScene()->Count(), 0u);
}

} // namespace
