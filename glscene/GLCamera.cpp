/*
 * Builds the camera's projection and view matrices and moves the eye about a target.
 * ApplyPerspective stores the near plane it used, and ViewMatrix aims either at the target or
 * along the direction carried into world space. The orbit and distance moves change only the
 * position, through the parent's frame, and the setters call NotifyChange.
 */
#include "glscene/GLCamera.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "glscene/math/VectorGeometry.h"

namespace {

constexpr float kPoleMargin = 0.025f;  // radians kept between the eye and the target's poles
constexpr float kScreenDPI = 96;
constexpr float kMillimetresPerInch = 25.4f;

// World to eye for an eye at `eye` looking along unit `forward`, with `up` roughly upwards.
TMatrix LookAlong(const TAffineVector& eye, const TAffineVector& forward, const TAffineVector& up) {
  const TAffineVector side = VectorNormalize(VectorCrossProduct(forward, up));
  const TAffineVector trueUp = VectorCrossProduct(side, forward);
  TMatrix m;
  for (int axis = 0; axis < 3; ++axis) {
    m[axis][0] = side[axis];
    m[axis][1] = trueUp[axis];
    m[axis][2] = -forward[axis];
    m[axis][3] = 0;
  }
  // The translation is the eye turned into eye space; its z term has no minus because that row
  // holds -forward. Example: eye (0,0,5) with forward (0,0,-1) gives -5, which brings the eye to z
  // 0.
  m[3][0] = -VectorDotProduct(side, eye);
  m[3][1] = -VectorDotProduct(trueUp, eye);
  m[3][2] = VectorDotProduct(forward, eye);
  m[3][3] = 1;
  return m;
}

}  // namespace

void TGLCamera::SetTargetObject(TGLBaseSceneObject* target) {
  target_ = target;
  NotifyChange();
}

void TGLCamera::SetFocalLength(float focalLength) {
  // Values of 0 or below become 1, which keeps the near plane positive, as glFrustum requires.
  focalLength_ = focalLength <= 0 ? 1 : focalLength;
  NotifyChange();
}

void TGLCamera::SetDepthOfView(float depthOfView) {
  depthOfView_ = depthOfView;
  NotifyChange();
}

float TGLCamera::NearPlaneFor(int width, int height) const {
  // The 1 inside max keeps a 0 x 0 viewport from dividing by zero. Example: focal length 50 on 800
  // x 600 gives 50 * 2 * 96 / (25.4 * 800) ≈ 0.472.
  const float larger = static_cast<float>(std::max({width, height, 1}));
  return focalLength_ * 2 * kScreenDPI / (kMillimetresPerInch * larger);
}

void TGLCamera::ApplyPerspective(int width, int height) {
  const double larger = std::max({width, height, 1});
  nearPlane_ = NearPlaneFor(width, height);
  // The longer side always gets a half-extent of 0.5, so 800 x 600 gives ±0.5 by ±0.375.
  const double halfWidth = width / (2 * larger), halfHeight = height / (2 * larger);
  glFrustum(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane_, nearPlane_ + depthOfView_);
}

TMatrix TGLCamera::ViewMatrix() const {
  const TAffineVector eye = AbsolutePosition();
  if (target_ != nullptr) return LookAlong(eye, VectorNormalize(target_->AbsolutePosition() - eye), Up());
  const TMatrix absolute = AbsoluteMatrix();
  return LookAlong(eye, VectorNormalize(VectorTransformDirection(Direction(), absolute)),
                   VectorNormalize(VectorTransformDirection(Up(), absolute)));
}

void TGLCamera::MoveAroundTarget(float pitchDelta, float turnDelta) {
  if (target_ == nullptr) return;
  const TAffineVector eye = AbsolutePosition(), centre = target_->AbsolutePosition();
  const float distance = VectorLength(eye - centre);
  const TAffineVector fromCentre = VectorNormalize(eye - centre);
  // Up is measured in the parent's frame, so the orbit's poles turn with a rotated rig.
  const TAffineVector up =
      Parent() != nullptr ? VectorNormalize(VectorTransformDirection(Up(), Parent()->AbsoluteMatrix())) : Up();
  TAffineVector axis = VectorCrossProduct(up, fromCentre);
  // When the eye sits on the up axis the cross product is near zero, so the x axis serves instead.
  axis = VectorLength(axis) < 0.001f ? TAffineVector{1, 0, 0} : VectorNormalize(axis);
  // The current polar angle plus the pitch, kept away from both poles, where LookAlong's cross
  // product would vanish.
  const float angle = std::clamp(VectorAngleBetween(up, fromCentre) + static_cast<float>(pitchDelta * kDegToRad),
                                 kPoleMargin, static_cast<float>(kPi) - kPoleMargin);
  TAffineVector direction = VectorRotateAroundAxis(up, axis, angle);
  direction = VectorRotateAroundAxis(direction, up, static_cast<float>(turnDelta * kDegToRad));
  SetAbsolutePosition(centre + direction * distance);
}

void TGLCamera::AdjustDistanceToTarget(float ratio) {
  if (target_ == nullptr) return;
  const TAffineVector centre = target_->AbsolutePosition();
  SetAbsolutePosition(centre + (AbsolutePosition() - centre) * ratio);
}

void TGLCamera::SetAbsolutePosition(const TAffineVector& absolute) { SetPosition(AbsoluteToParentPosition(absolute)); }
