#pragma once
// The scene library's viewer (TGLSceneViewer): a GL viewer that shows a scene through its buffer
// (TGLSceneBuffer) and steps a frame driver while it is shown. It repaints whenever the scene says
// it changed.
#include <functional>

#include "glscene/GLCadencer.h"
#include "glscene/GLSceneBuffer.h"
#include "platform/viewer/GLViewer.h"

class TGLSceneViewer : private TViewerContent, public TGLViewer {
 public:
  // bounds in the parent's pixels.
  TGLSceneViewer(TControl& parent, TBounds bounds, TGLScene& scene, TGLCamera* camera);
  ~TGLSceneViewer() override;

  TGLSceneBuffer Buffer;

  // The frame driver stepped from the event loop while this viewer is shown (none: frames are
  // still drawn at the viewer's pace, with nothing stepped between them).
  void SetCadencer(TGLCadencer* cadencer) { cadencer_ = cadencer; }
  // Called before each part's picture (SetParts) with the part's index: what the scene changes
  // for that part (the camera's lens for its width) is drawn and asks for no further frame.
  std::function<void(int partIndex)> OnBeforePart;

 private:
  void RenderFrame(int width, int height) override { Buffer.Render(width, height); }
  void RenderViewport(int index, const TViewport& viewport) override;
  void StepFrame() override;

  TGLScene& scene_;
  TGLCadencer* cadencer_ = nullptr;
};
