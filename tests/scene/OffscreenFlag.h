#pragma once
// The full-screen flag scene (sky, 50 stars, 13 stripes, the user's text, the clock) drawn into an
// offscreen context, one frame driver step per frame: what the saver does each frame, without a
// window. For tests and benchmarks that look at what a frame costs.
#include <memory>
#include <string>

#include "formats/RegisterMeshFormats.h"
#include "platform/gl/OffscreenContext.h"
#include "scene/FlagScene.h"

class OffscreenFlag {
 public:
  // modelFolder holds the model files and material pictures (no trailing slash).
  OffscreenFlag(const std::string& modelFolder, int width, int height)
      : context_(width, height), flag_(std::make_unique<TFlagScene>(modelFolder)) {
    RegisterMeshFormats();
    flag_->Loaded();
    flag_->AddFlag(modelFolder);
    flag_->ShowUserText("Velmora");
    flag_->Resize(width);
    TFlagScene::SetUpBuffer(buffer_);
  }

  // One step of the frame driver at newTime seconds, then one frame.
  void DrawFrame(double newTime) {
    flag_->Progress(newTime);
    Redraw();
  }
  // The scene as it stands, without a step.
  void Redraw() { buffer_.Render(context_.Width(), context_.Height()); }

  TFlagScene& Flag() { return *flag_; }
  OffscreenGLContext& Context() { return context_; }

 private:
  OffscreenGLContext context_;
  std::unique_ptr<TFlagScene> flag_;
  TGLSceneBuffer buffer_{flag_->Scene1, &flag_->Camera};
};
