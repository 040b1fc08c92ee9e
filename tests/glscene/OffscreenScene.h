#pragma once
// A scene with a camera at (0, 0, 10) looking at the origin, drawn into an offscreen context.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/gl/OffscreenContext.h"
#include "glscene/GLSceneBuffer.h"

// A material object whose geometry is whatever the test says.
class TestShape : public TGLMaterialObject {
 public:
  std::function<void()> Draw;
  void BuildList(TRenderContextInfo&) override {
    if (Draw) Draw();
  }
};

class OffscreenScene : public ::testing::Test {
 protected:
  static constexpr int kSize = 64;

  void SetUp() override {
    context = std::make_unique<OffscreenGLContext>(kSize, kSize);
    camera.SetPosition({0, 0, 10});
    camera.SetTargetObject(&scene.Objects());
    camera.SetFocalLength(50);
    camera.SetDepthOfView(100);
  }

  void RenderFrame() { buffer.Render(kSize, kSize); }
  // RGBA of the pixel at (x, y), y downwards from the top row.
  std::array<int, 4> PixelAt(int x, int y) {
    const Image image = context->ReadPixels();
    const std::uint8_t* p = &image.pixels[static_cast<std::size_t>((y * image.width + x) * 4)];
    return {p[0], p[1], p[2], p[3]};
  }

  std::unique_ptr<OffscreenGLContext> context;
  TGLScene scene;
  TGLCamera& camera = scene.Objects().AddNewChild<TGLCamera>();
  TGLSceneBuffer buffer{scene, &camera};
};
