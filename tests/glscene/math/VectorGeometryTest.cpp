/*
 * Checks the vector and matrix helpers against hand-worked rotations. Points are transformed as
 * row vectors, so translation sits in the fourth row and MatrixMultiply(a, b) applies a first. The
 * tests trace quarter turns to confirm that convention and right-handedness, and compare the
 * named-axis, arbitrary-axis and quaternion rotation forms. They also check that MatrixInvert
 * returns the identity below a determinant threshold, and that normalising and angle measurement
 * stay finite.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "glscene/math/VectorGeometry.h"

namespace {

constexpr float kTolerance = 1e-6f;

void ExpectNear(const TAffineVector& expected, const TAffineVector& actual, float tolerance = kTolerance) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Looser than the vector tolerance, because products of several matrices add up rounding errors.
void ExpectNear(const TMatrix& expected, const TMatrix& actual, float tolerance = 1e-5f) {
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) EXPECT_NEAR(expected[row][col], actual[row][col], tolerance) << row << "," << col;
}

const float kQuarterTurn = static_cast<float>(kPi / 2);

struct AxisRotationCase {
  const char* name;
  // Each case pairs a named rotation function with the axis that the general form should receive.
  TMatrix (*rotation)(float);
  TAffineVector axis;
  TAffineVector point;
  TAffineVector turnedQuarter;
};

// The named rotation matrices and the arbitrary-axis one must agree, and both turn right-handedly.
TEST(RotationMatrices, QuarterTurnsAreRightHandedAndMatchTheAxisForm) {
  const AxisRotationCase cases[] = {
      {"x turns y into z", CreateRotationMatrixX, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"y turns z into x", CreateRotationMatrixY, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {"z turns x into y", CreateRotationMatrixZ, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(c.turnedQuarter, VectorTransformPoint(c.point, c.rotation(kQuarterTurn)));
    // 0.7 radians is not a special angle, so agreement cannot come from the exact values of a
    // quarter turn.
    ExpectNear(c.rotation(0.7f), CreateRotationMatrix(c.axis, 0.7f));
  }
}

TEST(RotationMatrices, ProductAppliesTheLeftMatrixFirst) {
  // X then Y: y -> z -> x. Y then X would give y -> y -> z.
  const TMatrix xThenY = MatrixMultiply(CreateRotationMatrixX(kQuarterTurn), CreateRotationMatrixY(kQuarterTurn));
  ExpectNear({1, 0, 0}, VectorTransformPoint({0, 1, 0}, xThenY));
}

TEST(RotationMatrices, TranslationLivesInTheFourthRowAndSkipsDirections) {
  // Rotation first, then translation: (1, 0, 0) turns to (0, 1, 0) and moves to (5, 7, 7), while a
  // direction only turns.
  const TMatrix m = MatrixMultiply(CreateRotationMatrixZ(kQuarterTurn), CreateTranslationMatrix({5, 6, 7}));
  EXPECT_FLOAT_EQ(5, m[3][0]);
  ExpectNear({5, 7, 7}, VectorTransformPoint({1, 0, 0}, m));
  ExpectNear({0, 1, 0}, VectorTransformDirection({1, 0, 0}, m));
}

TEST(MatrixInvert, InvertsAGeneralAffineMatrix) {
  // Rotating about a skewed axis, scaling unevenly and translating make a matrix with no special
  // structure for the inverse to exploit.
  TMatrix m = MatrixMultiply(CreateRotationMatrix(VectorNormalize({1, 2, 3}), 0.9f), CreateScaleMatrix({2, 3, 0.5f}));
  m = MatrixMultiply(m, CreateTranslationMatrix({-4, 1, 8}));
  ExpectNear(IdentityMatrix(), MatrixMultiply(m, MatrixInvert(m)));
}

TEST(MatrixInvert, NearlySingularMatricesGiveTheIdentity) {
  const struct {
    const char* name;
    float scale;
    bool invertible;
  } cases[] = {
      {"zero", 0, false},
      {"determinant about 1e-42", 1.1e-14f, false},  // (1.1e-14)^3 is below 1e-40
      {"determinant about 1e-39", 1e-13f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TMatrix m = CreateScaleMatrix({c.scale, c.scale, c.scale});
    const TMatrix inverse = MatrixInvert(m);
    if (c.invertible) {
      // The inverse's diagonal is about 1e13, so the tolerance is relative: 1e-3 of the expected
      // value.
      EXPECT_NEAR(1 / c.scale, inverse[0][0], 1e-3f / c.scale);
    } else {
      EXPECT_EQ(IdentityMatrix(), inverse);
    }
  }
}

TEST(QuaternionToMatrix, MatchesTheAxisAngleRotation) {
  const TAffineVector axis = VectorNormalize({0.3f, -1, 0.5f});
  const float angle = 1.2f;
  // The unit quaternion for a turn of angle about axis has vector part axis times sin(angle/2) and
  // scalar part cos(angle/2).
  const TQuaternion q{axis * std::sin(angle / 2), std::cos(angle / 2)};
  ExpectNear(CreateRotationMatrix(axis, angle), QuaternionToMatrix(q));
}

TEST(VectorHelpers, NormalizingZeroStaysZeroAndAnglesClamp) {
  // A zero vector comes back as zero rather than as NaN from dividing by a zero length.
  EXPECT_EQ((TAffineVector{0, 0, 0}), VectorNormalize({0, 0, 0}));
  // Rounding can push the dot product of unit vectors just past 1; acos would give NaN.
  const TAffineVector v = VectorNormalize({0.3f, 0.3f, 0.9f});
  EXPECT_FALSE(std::isnan(VectorAngleBetween(v, v)));
  // Opposite vectors give exactly a half turn.
  EXPECT_NEAR(kPi, VectorAngleBetween({0, 1, 0}, {0, -1, 0}), 1e-6);
}

}  // namespace
