/*
 * Checks sgCMatrix against worked points: rotations follow the right-hand rule about a line
 * through a given point, Multiply applies the matrix itself before its argument, and Translate and
 * Rotate compose onto what is already there. Vectors skip the translation, a zero axis changes
 * nothing, and sgSpaceMath normalises and takes cross products as expected.
 */
#include "geom/Vec3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear(const SG_POINT& p, const SG_POINT& q) {
    EXPECT_NEAR(p.x, q.x, 1e-12);
    EXPECT_NEAR(p.y, q.y, 1e-12);
    EXPECT_NEAR(p.z, q.z, 1e-12);
}

SG_POINT Applied(const sgCMatrix& m, SG_POINT p) {
    m.ApplyMatrixToPoint(p);
    return p;
}

struct TurnCase {
    SG_POINT axis;
    SG_POINT from;
    SG_POINT to;
};

class RightHandTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(RightHandTurn, QuarterTurnTakesEachAxisToTheNext) {
    const TurnCase& c = GetParam();
    sgCMatrix m;
    m.Rotate({0, 0, 0}, c.axis, M_PI / 2);
    ExpectNear(Applied(m, c.from), c.to);
}

INSTANTIATE_TEST_SUITE_P(Axes, RightHandTurn,
                         ::testing::Values(TurnCase{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                                           TurnCase{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                           TurnCase{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
                                           TurnCase{{0, 0, -3}, {1, 0, 0}, {0, -1, 0}}));

TEST(MatrixTest, RotateTurnsAboutTheLineThroughThePoint) {
    sgCMatrix m;
    m.Rotate({2, 1, 0}, {0, 0, 1}, M_PI / 2);
    // Relative to (2,1,0), the point (3,1,5) is (1,0,5); a quarter turn gives (0,1,5), which is
    // (2,2,5) once shifted back. Points on the axis stay where they are.
    ExpectNear(Applied(m, {3, 1, 5}), {2, 2, 5});
    ExpectNear(Applied(m, {2, 1, -4}), {2, 1, -4});
}

TEST(MatrixTest, RotationAboutCrossProductTakesFirstTowardsSecond) {
    const SG_POINT a{1, 2, 0.5}, b{-0.5, 1, 2};
    SG_POINT axis = sgSpaceMath::VectorsVectorMult(a, b);
    SG_POINT na = a, nb = b;
    sgSpaceMath::NormalVector(na);
    sgSpaceMath::NormalVector(nb);
    sgCMatrix m;
    // The angle between the unit vectors is the acos of their dot product, so a turn by it about a
    // x b should land na on nb.
    m.Rotate({0, 0, 0}, axis, std::acos(sgSpaceMath::VectorsScalarMult(na, nb)));
    m.ApplyMatrixToVector({0, 0, 0}, na);
    ExpectNear(na, nb);
}

TEST(MatrixTest, MultiplyAppliesItselfFirstThenTheArgument) {
    sgCMatrix turn;
    turn.Rotate({0, 0, 0}, {0, 0, 1}, M_PI / 2);
    sgCMatrix move;
    move.Translate({10, 0, 0});

    sgCMatrix moveThenTurn = move;
    moveThenTurn.Multiply(turn);
    // Move first: (1,0,0) goes to (11,0,0), then the turn gives (0,11,0). In the other order it
    // goes to (0,1,0) and then to (10,1,0).
    ExpectNear(Applied(moveThenTurn, {1, 0, 0}), {0, 11, 0});

    sgCMatrix turnThenMove = turn;
    turnThenMove.Multiply(move);
    ExpectNear(Applied(turnThenMove, {1, 0, 0}), {10, 1, 0});
}

TEST(MatrixTest, TranslateAndRotateAppendToWhatIsThere) {
    sgCMatrix m;
    m.Translate({1, 0, 0});
    m.Rotate({0, 0, 0}, {0, 0, 1}, M_PI);
    // (1,2,3) moves to (2,2,3), then the half turn about z gives (-2,-2,3); Identity then drops
    // both steps.
    ExpectNear(Applied(m, {1, 2, 3}), {-2, -2, 3});
    m.Identity();
    ExpectNear(Applied(m, {1, 2, 3}), {1, 2, 3});
}

TEST(MatrixTest, VectorsIgnoreTheMove) {
    sgCMatrix m;
    m.Translate({5, 6, 7});
    m.Rotate({3, 3, 3}, {0, 0, 1}, M_PI / 2);
    SG_POINT v{1, 0, 0};
    m.ApplyMatrixToVector({100, 100, 100}, v);
    // The turn takes (1,0,0) to (0,1,0); the translation, the rotation centre and the point passed
    // in leave the vector alone.
    ExpectNear(v, {0, 1, 0});
}

TEST(MatrixTest, ZeroAxisLeavesTheMatrixAlone) {
    sgCMatrix m;
    m.Translate({1, 2, 3});
    m.Rotate({0, 0, 0}, {0, 0, 0}, 1.0);
    ExpectNear(Applied(m, {0, 0, 0}), {1, 2, 3});
}

TEST(SpaceMathTest, NormalVectorOfZeroStaysZero) {
    SG_POINT zero{0, 0, 0};
    EXPECT_FALSE(sgSpaceMath::NormalVector(zero));
    ExpectNear(zero, {0, 0, 0});
    SG_POINT v{3, 0, 4};
    EXPECT_TRUE(sgSpaceMath::NormalVector(v));
    // (3,0,4) has length 5, so it scales to (0.6,0,0.8), while the zero vector returns false and
    // stays zero.
    ExpectNear(v, {0.6, 0, 0.8});
    ExpectNear(sgSpaceMath::VectorsVectorMult({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
}

} // namespace
