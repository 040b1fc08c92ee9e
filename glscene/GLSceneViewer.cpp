#include "glscene/GLSceneViewer.h"

TGLSceneViewer::TGLSceneViewer(TControl& parent, TBounds bounds, TGLScene& scene, TGLCamera* camera)
    : TGLViewer(parent, bounds, *this), Buffer(scene, camera), scene_(scene) {
  scene_.SetOnChange([this] { Invalidate(); });
}

TGLSceneViewer::~TGLSceneViewer() { scene_.SetOnChange(nullptr); }

void TGLSceneViewer::StepFrame() {
  if (cadencer_ != nullptr) cadencer_->Progress();
}

// The change a part makes (its lens) would otherwise ask for another frame at once, and every
// frame would ask for the next.
void TGLSceneViewer::RenderViewport(int index, const TViewport& viewport) {
  scene_.BeginUpdate();
  if (OnBeforePart) OnBeforePart(index);
  Buffer.Render(viewport.left, viewport.bottom, viewport.width, viewport.height);
  scene_.EndUpdate();
}
