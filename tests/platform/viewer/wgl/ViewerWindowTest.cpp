// The viewer as a real Win32 window with its WGL context (a child window of its own, or its form's
// window where it fills the form): the frame it draws, read back; following the form's size; the
// mouse as the system delivers it (posted messages).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Form.h"
#include "platform/gl/GLEntryPoints.h"
#include "platform/viewer/GLViewer.h"
#include "tests/platform/app/win32/MessagePump.h"

using test_support::DrainMessages;
using test_support::PumpUntil;

namespace {

// Clears each frame to one colour over the whole window; counts the frames drawn, and keeps the
// viewport of the last one and its pixels after the clear (read from the frame being drawn: under
// Wine a GL child window's front buffer, and the screen under it, read black whatever was drawn).
class FrameProbe final : public TViewerContent {
 public:
  int frames = 0;
  HWND window = nullptr;  // the window the last frame was drawn into
  GLint viewport[4] = {};
  std::vector<GLubyte> pixels;  // RGBA rows, bottom to top

  void StepFrame() override {}
  void RenderViewport(int, const TViewport&) override {}
  void RenderFrame(int width, int height) override {
    glViewport(0, 0, width, height);
    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ++frames;
    window = WindowFromDC(wglGetCurrentDC());
    glGetIntegerv(GL_VIEWPORT, viewport);
    pixels.assign(static_cast<std::size_t>(viewport[2]) * viewport[3] * 4, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
};

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << c.r << "," << c.g << "," << c.b; }

class ViewerOnAForm : public ::testing::Test {
 protected:
  ViewerOnAForm() {
    Application().Initialize();
    Application().SetErrorMessageBoxes(false);
    form.SetBorderStyle(bsNone);  // a frame would keep the form from the small sizes
  }

  // Handles messages until the viewer has drawn that many frames more.
  bool DrawFrames(int count) {
    const int wanted = probe.frames + count;
    return PumpUntil([&] { return probe.frames >= wanted; });
  }

  // The pixel at x, y (window pixels from the top-left) of the last frame.
  Rgb FramePixel(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(probe.viewport[3] - 1 - y) * probe.viewport[2] + x) * 4;
    return {probe.pixels[at], probe.pixels[at + 1], probe.pixels[at + 2]};
  }

  static constexpr Rgb kClearColour{51, 102, 153};

  FrameProbe probe;
  TForm form{40, 40, 160, 120, "viewer"};
  TGLViewer& viewer = *new TGLViewer(form, {0, 0, 160, 120}, probe);
};

TEST_F(ViewerOnAForm, ShowsTheBuffersClearColourOverItsWholeArea) {
  form.Show();
  ASSERT_TRUE(DrawFrames(2));
  for (const auto& [x, y] : {std::pair{0, 0}, {159, 0}, {80, 60}, {0, 119}, {159, 119}}) {
    EXPECT_EQ(FramePixel(x, y), kClearColour) << "at " << x << "," << y;
  }
  EXPECT_EQ(probe.viewport[2], 160);
  EXPECT_EQ(probe.viewport[3], 120);
}

// The viewer reaches the form's right and bottom edges, so it follows the form's size, larger
// and smaller, and draws its frames at the new size.
TEST_F(ViewerOnAForm, FollowsTheFormsSize) {
  form.Show();
  ASSERT_TRUE(DrawFrames(1));
  for (const auto& [width, height] : {std::pair{240, 200}, {100, 80}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    form.SetBounds(40, 40, width, height);
    EXPECT_EQ(viewer.Width(), width);
    EXPECT_EQ(viewer.Height(), height);
    ASSERT_TRUE(PumpUntil([&] { return probe.viewport[2] == width && probe.viewport[3] == height; }));
    ASSERT_TRUE(DrawFrames(1));
    EXPECT_EQ(FramePixel(width - 1, height - 1), kClearColour);
  }
}

TEST_F(ViewerOnAForm, PassesMouseButtonsMovesAndHeldKeysToItsHandlers) {
  std::vector<std::string> events;
  viewer.OnMouseDown = [&](TMouseButton button, TShiftState shift, int x, int y) {
    events.push_back("down " + std::to_string(button) + " " + std::to_string(shift) + " " + std::to_string(x) + "," +
                     std::to_string(y));
  };
  viewer.OnMouseMove = [&](TShiftState shift, int x, int y) {
    events.push_back("move " + std::to_string(shift) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  // Frames far apart: between them nothing is posted, so each case's messages are all handled.
  viewer.SetFrameRateCap(1);
  form.Show();
  DrainMessages();
  HWND window = HandleOf(viewer);
  const struct {
    UINT message;
    WPARAM keys;
    std::string expected;
    bool captured;  // the viewer has the mouse afterwards
  } cases[] = {
      {WM_LBUTTONDOWN, MK_LBUTTON, "down " + std::to_string(mbLeft) + " " + std::to_string(ssLeft) + " 10,20", true},
      {WM_MOUSEMOVE, MK_LBUTTON, "move " + std::to_string(ssLeft) + " 10,20", true},
      {WM_LBUTTONUP, 0, "", false},
      {WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT,
       "down " + std::to_string(mbRight) + " " + std::to_string(ssRight | ssShift) + " 10,20", true},
      {WM_RBUTTONUP, 0, "", false},
      {WM_MBUTTONDOWN, MK_MBUTTON | MK_CONTROL,
       "down " + std::to_string(mbMiddle) + " " + std::to_string(ssMiddle | ssCtrl) + " 10,20", true},
      // A release with another button still held keeps the drag.
      {WM_MBUTTONUP, MK_LBUTTON, "", true},
      {WM_LBUTTONUP, 0, "", false},
      {WM_MOUSEMOVE, 0, "move 0 10,20", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("message " + std::to_string(c.message) + " with keys " + std::to_string(c.keys));
    events.clear();
    PostMessageW(window, c.message, c.keys, MAKELPARAM(10, 20));
    DrainMessages();
    EXPECT_EQ(events, c.expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.expected});
    EXPECT_EQ(GetCapture() == window, c.captured);
  }
}

// A viewer that fills its form draws into the form's own window, and the form's clicks are its;
// one that covers only a part of the form draws into a window of its own.
TEST(ViewerSurface, AViewerFillingItsFormDrawsIntoTheFormsWindow) {
  Application().Initialize();
  Application().SetErrorMessageBoxes(false);
  const struct {
    const char* what;
    TBounds bounds;
    bool intoForm;
  } cases[] = {{"filling the form", {0, 0, 160, 120}, true}, {"a part of the form", {10, 10, 100, 80}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FrameProbe probe;
    TForm form{40, 40, 160, 120, "viewer"};
    form.SetBorderStyle(bsNone);
    TGLViewer& viewer = *new TGLViewer(form, c.bounds, probe);
    int clicks = 0;
    viewer.OnMouseDown = [&](TMouseButton, TShiftState, int, int) { ++clicks; };
    viewer.SetFrameRateCap(1);
    form.Show();
    ASSERT_TRUE(PumpUntil([&] { return probe.frames > 0; }));
    // At a frame a second, the messages waiting now are a frame's at most: no window is left
    // asking to be painted again and again.
    DrainMessages();
    EXPECT_LT(probe.frames, 5);
    EXPECT_EQ(probe.window, c.intoForm ? HandleOf(form) : HandleOf(viewer));
    EXPECT_EQ(std::make_pair(viewer.Width(), viewer.Height()), std::make_pair(c.bounds.width, c.bounds.height));
    EXPECT_TRUE(viewer.Visible());
    PostMessageW(HandleOf(form), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(HandleOf(form), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    DrainMessages();
    EXPECT_EQ(clicks, c.intoForm ? 1 : 0);
  }
}

}  // namespace
