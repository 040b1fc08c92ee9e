#pragma once
// Where a load's auto scaling and centring moved a skeletal model's vertices away from its
// skeleton: posing carries the vertices (and drawing the bones) through it, so that a pose keeps
// the model where the load put it. Normals are left alone, as the load leaves them.
#include "glscene/math/VectorTypes.h"

struct TModelPlacement {
  TAffineVector Scale{1, 1, 1};
  TAffineVector Offset;

  TAffineVector Apply(const TAffineVector& p) const {
    return {p.x * Scale.x + Offset.x, p.y * Scale.y + Offset.y, p.z * Scale.z + Offset.z};
  }
  // Scaling after the placement: scales what it gives.
  void ThenScale(const TAffineVector& scale) {
    Scale = {Scale.x * scale.x, Scale.y * scale.y, Scale.z * scale.z};
    Offset = {Offset.x * scale.x, Offset.y * scale.y, Offset.z * scale.z};
  }
  void ThenMove(const TAffineVector& delta) { Offset = {Offset.x + delta.x, Offset.y + delta.y, Offset.z + delta.z}; }
};
