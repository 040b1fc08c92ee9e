#include "glscene/GLSceneViewer.h"

TGLSceneViewer::TGLSceneViewer(TControl& parent, TBounds bounds, TGLScene& scene, TGLCamera* camera)
    : TGLViewer(parent, bounds, *this), Buffer(scene, camera), scene_(scene) {
  scene_.SetOnChange([this] { Invalidate(); });
}

TGLSceneViewer::~TGLSceneViewer() { scene_.SetOnChange(nullptr); }

void TGLSceneViewer::StepFrame() {
  if (cadencer_ != nullptr) cadencer_->Progress();
}
