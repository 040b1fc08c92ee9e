#pragma once
// The camera: where the eye is, what it looks at, and the perspective it draws with.
//
// Projection for a W x H viewport, M = max(W, H): the near plane lies at
// FocalLength * 2 * 96 / (25.4 * M), the frustum's half-width and half-height there are W / (2M)
// and H / (2M), and the far plane lies DepthOfView beyond the near plane.
#include "glscene/GLSceneObject.h"

class TGLCamera : public TGLBaseSceneObject {
 public:
  // The object looked at; none looks along the camera's own absolute direction.
  TGLBaseSceneObject* TargetObject() const { return target_; }
  void SetTargetObject(TGLBaseSceneObject* target);
  float FocalLength() const { return focalLength_; }
  // A value of 0 or below is stored as 1.
  void SetFocalLength(float focalLength);
  float DepthOfView() const { return depthOfView_; }
  void SetDepthOfView(float depthOfView);

  float NearPlaneFor(int width, int height) const;
  // The near plane of the last ApplyPerspective.
  float NearPlane() const { return nearPlane_; }

  bool DrawsOnlyOpaque() const override { return true; }

  // Multiplies the current GL matrix by the perspective for a width x height viewport.
  void ApplyPerspective(int width, int height);
  // World to eye. With a target the eye looks at the target's absolute position with the stored
  // Up as the view's up, untouched by the parents' rotations, so a turning rig never tilts the
  // horizon.
  TMatrix ViewMatrix() const;

  // Orbits about the target by degrees: a positive pitch moves the eye away from its up axis; the
  // angle from that axis stays within [0.025, pi - 0.025] radians and the distance never changes.
  // Nothing happens without a target.
  void MoveAroundTarget(float pitchDelta, float turnDelta);
  // Moves the eye to target + ratio * (eye - target). Nothing happens without a target.
  void AdjustDistanceToTarget(float ratio);

 private:
  void SetAbsolutePosition(const TAffineVector& absolute);

  TGLBaseSceneObject* target_ = nullptr;
  float focalLength_ = 50;
  float depthOfView_ = 100;
  float nearPlane_ = 0;
};
