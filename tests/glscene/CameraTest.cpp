/*
 * Tests an orbiting camera that is a child of a rig and sits 10 units from a separate target.
 * Orbit steps keep that distance, stop short of both poles, follow the rig's turned frame, and do
 * nothing without a target. Distance steps scale multiplicatively and undo exactly. The projection
 * tests cover focal-length clamping and the fixed horizontal view angle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "glscene/math/VectorGeometry.h"
#include "glscene/GLCamera.h"
#include "glscene/GLScene.h"

namespace {

// A rig like the saver's: a turning cube holding a camera at distance 10 aimed at a target.
class CameraRig : public ::testing::Test {
 protected:
  void SetUp() override {
    camera.SetPosition({0, 0, 10});
    camera.SetTargetObject(&target);
  }

  float Distance() const { return VectorLength(camera.AbsolutePosition() - target.AbsolutePosition()); }
  // Angle between the rig's up axis and the eye as seen from the target, in degrees.
  double AngleFromUp() const {
    // Up() is expressed in the rig's frame, so the rig's matrix turns it into world space before
    // it is compared with the eye direction.
    const TAffineVector up = VectorTransformDirection(camera.Up(), rig.AbsoluteMatrix());
    const TAffineVector eye = VectorNormalize(camera.AbsolutePosition() - target.AbsolutePosition());
    return VectorAngleBetween(VectorNormalize(up), eye) / kDegToRad;
  }

  TGLScene scene;
  TGLDummyCube& rig = scene.Objects().AddNewChild<TGLDummyCube>();
  TGLCamera& camera = rig.AddNewChild<TGLCamera>();
  TGLDummyCube& target = scene.Objects().AddNewChild<TGLDummyCube>();
};

TEST_F(CameraRig, OrbitStopsShortOfThePolesAndKeepsTheDistance) {
  const double poleMargin = 0.025 / kDegToRad;  // about 1.43 degrees
  // Forty steps of -10 pitch ask for 400 degrees toward up, far past the pole, so the angle can
  // only settle at the margin.
  for (int step = 0; step < 40; ++step) camera.MoveAroundTarget(-10, 3);
  EXPECT_NEAR(poleMargin, AngleFromUp(), 1e-3);
  EXPECT_NEAR(10, Distance(), 1e-4);
  // Forty steps of +10 cover more than 180 degrees toward the opposite pole, and the turn argument
  // spins about up without changing the angle.
  for (int step = 0; step < 40; ++step) camera.MoveAroundTarget(10, -7);
  EXPECT_NEAR(180 - poleMargin, AngleFromUp(), 1e-3);
  EXPECT_NEAR(10, Distance(), 1e-4);
}

TEST_F(CameraRig, OrbitDirectionsFollowTheMouse) {
  camera.MoveAroundTarget(10, 0);  // positive pitch moves the eye down, away from up
  // Starting level, at 90 degrees from up, a pitch of 10 gives 100.
  EXPECT_NEAR(100, AngleFromUp(), 1e-3);
  EXPECT_LT(camera.AbsolutePosition().y, 0);
  camera.MoveAroundTarget(-10, 90);  // back level, then a quarter turn about up
  // A quarter turn about up carries the eye from +z at distance 10 to +x, so x becomes 10 and z
  // becomes 0.
  EXPECT_NEAR(10, camera.AbsolutePosition().x, 1e-4);
  EXPECT_NEAR(0, camera.AbsolutePosition().z, 1e-4);
}

TEST_F(CameraRig, OrbitWorksInTheRigsFrameWhenTheRigIsTurned) {
  rig.SetTurnAngle(40);
  rig.SetPitchAngle(-25);
  const TAffineVector before = camera.AbsolutePosition();
  // A zero orbit must leave the eye exactly where it was, whatever the rig's rotation.
  camera.MoveAroundTarget(0, 0);
  EXPECT_NEAR(before.x, camera.AbsolutePosition().x, 1e-4);
  EXPECT_NEAR(before.y, camera.AbsolutePosition().y, 1e-4);
  camera.MoveAroundTarget(15, 20);
  EXPECT_NEAR(10, Distance(), 1e-4);
}

TEST_F(CameraRig, WheelNotchesOutAndBackReturnTheDistance) {
  for (int notches : {1, 3, 25}) {
    SCOPED_TRACE(notches);
    const float start = Distance();
    // One outward notch multiplies the distance by 1.1, and the loop below undoes each notch with
    // 1/1.1.
    for (int i = 0; i < notches; ++i) camera.AdjustDistanceToTarget(static_cast<float>(std::pow(1.1L, 1)));
    EXPECT_NEAR(start * std::pow(1.1, notches), Distance(), 1e-4 * Distance());
    for (int i = 0; i < notches; ++i) camera.AdjustDistanceToTarget(static_cast<float>(std::pow(1.1L, -1)));
    EXPECT_NEAR(start, Distance(), 1e-4 * start);
  }
  // 240 / 120 is two notches in one call, so the distance goes from 10 to 10 × 1.1² = 12.1.
  camera.AdjustDistanceToTarget(static_cast<float>(std::pow(1.1L, 240 / 120.0L)));
  EXPECT_NEAR(12.1, Distance(), 1e-4);
}

TEST_F(CameraRig, WithoutATargetOrbitAndDistanceDoNothing) {
  camera.SetTargetObject(nullptr);
  camera.MoveAroundTarget(30, 30);
  camera.AdjustDistanceToTarget(2);
  EXPECT_EQ((TAffineVector{0, 0, 10}), camera.Position());
}

TEST(CameraProjection, FocalLengthAtMostZeroIsStoredAsOne) {
  TGLCamera camera;
  for (float value : {0.0f, -5.0f}) {
    camera.SetFocalLength(value);
    EXPECT_EQ(1, camera.FocalLength()) << value;
  }
  camera.SetFocalLength(0.5f);
  EXPECT_EQ(0.5f, camera.FocalLength());
}

TEST(CameraProjection, HorizontalAngleOfViewIsFixedWhenFocalLengthFollowsWidth) {
  TGLCamera camera;
  for (int width : {320, 640, 1024, 1920, 3840}) {
    for (int height : {200, 480, 1080, 2400}) {
      camera.SetFocalLength(static_cast<float>(width * 50) / 1000);
      const float nearPlane = camera.NearPlaneFor(width, height);
      // The larger side spans 1 in the near plane's frame, so half the width is width / (2 ·
      // max(width, height)).
      const double halfWidth = width / (2.0 * std::max(width, height));
      EXPECT_NEAR(105.83, 2 * std::atan(halfWidth / nearPlane) / kDegToRad, 0.01) << width << "x" << height;
    }
  }
  camera.SetFocalLength(1600 * 50 / 1000.0f);
  // For 1600 x 900 the focal length is 80 and halfWidth is 0.5, so the near plane is 0.5 /
  // tan(52.915°) ≈ 0.378 = 192 / 508.
  EXPECT_NEAR(192.0 / 508.0, camera.NearPlaneFor(1600, 900), 1e-6);
}

}  // namespace
