// The offscreen context in a process that also uses GLX, as the saver does through FLTK's GL
// windows. Kept apart from the other tests because Xlib's headers define None, Bool, Status...
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <array>
#include <stdexcept>
#include <string>

#include "platform/gl/OffscreenContext.h"

namespace {

// Clears to opaque green with plain GL calls and compares every pixel read back. It stops at the
// first mismatch, reporting its pixel index, i / 4.
void ExpectClearReadsBack(OffscreenGLContext& context) {
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const Image image = context.ReadPixels();
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    ASSERT_EQ((std::array{image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]}),
              (std::array<std::uint8_t, 4>{0, 255, 0, 255}))
        << "pixel " << i / 4;
  }
}

TEST(OffscreenGLContextWithGlx, GlxSeesNoContextWhileTheOffscreenOneIsCurrent) {
  OffscreenGLContext context(4, 4);
  // Making the offscreen context current must leave no GLX context current in this thread.
  EXPECT_EQ(glXGetCurrentContext(), nullptr);
  ExpectClearReadsBack(context);
}

// A GLX context needs an X server; on a machine without one there is nothing to test here.
class WithGlxWindow : public ::testing::Test {
 protected:
  // GTEST_SKIP or a failed ASSERT returns from SetUp with later members still null or 0. TearDown
  // checks each one, and returns at once if display_ is null.
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) GTEST_SKIP() << "no X display to make a GLX context on";
    // None ends the attribute list.
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, None};
    visual_ = glXChooseVisual(display_, DefaultScreen(display_), attributes);
    ASSERT_NE(visual_, nullptr);
    const Window root = RootWindow(display_, visual_->screen);
    XSetWindowAttributes windowAttributes{};
    // The window uses the chosen visual, which may differ from the root's, so it needs a colormap
    // made for that visual.
    windowAttributes.colormap = XCreateColormap(display_, root, visual_->visual, AllocNone);
    window_ = XCreateWindow(display_, root, 0, 0, 8, 8, 0, visual_->depth, InputOutput, visual_->visual,
                            CWColormap, &windowAttributes);
    // True asks for direct rendering.
    glx_ = glXCreateContext(display_, visual_, nullptr, True);
    ASSERT_NE(glx_, nullptr);
  }
  void TearDown() override {
    if (display_ == nullptr) return;
    // The context is released before it and the window are destroyed.
    glXMakeCurrent(display_, None, nullptr);
    if (glx_ != nullptr) glXDestroyContext(display_, glx_);
    if (window_ != 0) XDestroyWindow(display_, window_);
    if (visual_ != nullptr) XFree(visual_);
    XCloseDisplay(display_);
  }

  Display* display_ = nullptr;
  XVisualInfo* visual_ = nullptr;
  Window window_ = 0;
  GLXContext glx_ = nullptr;
};

TEST_F(WithGlxWindow, CurrentGlxContextIsNamedInTheErrorAndReleasingItHelps) {
  // While this GLX context is current, constructing an offscreen context must throw. The message
  // must name EGL_BAD_ACCESS and GLX, and the GLX context must stay current.
  ASSERT_TRUE(glXMakeCurrent(display_, window_, glx_));
  try {
    OffscreenGLContext refused(4, 4);
    ADD_FAILURE() << "made current while a GLX context was";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("EGL_BAD_ACCESS"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("GLX"), std::string::npos) << error.what();
  }
  EXPECT_EQ(glXGetCurrentContext(), glx_) << "the GLX context is left alone";

  // Once GLX is released, the same construction succeeds.
  glXMakeCurrent(display_, None, nullptr);
  OffscreenGLContext context(4, 4);
  ExpectClearReadsBack(context);
}

}  // namespace
