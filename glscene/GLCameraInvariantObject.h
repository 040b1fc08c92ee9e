#pragma once
// An object placed relative to the eye: with cimPosition it is drawn with the camera's view,
// moved to the eye, then its own local matrix, so it travels with the eye while its orientation
// stays fixed in the world (a sky). Parents' transforms are ignored.
#include "glscene/GLSceneObject.h"

enum TGLCameraInvarianceMode { cimNone, cimPosition };

class TGLCameraInvariantObject : public TGLImmaterialSceneObject {
 public:
  TGLCameraInvarianceMode CamInvarianceMode() const { return mode_; }
  void SetCamInvarianceMode(TGLCameraInvarianceMode mode) { mode_ = mode; }

  void Render(TRenderContextInfo& rci) override;

 private:
  TGLCameraInvarianceMode mode_ = cimNone;
};
