// The full-screen flag on a private X server: what it shows, and what a drag, the wheel and a
// resize do to the camera. The saver's frame log (VELMORA_FRAME_LOG) reports the camera.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "EndToEnd.h"
#include "tests/scene/FlagPicture.h"
#include "tests/support/ScopedTemp.h"

namespace {

using e2e::Eventually;
using e2e::SaverTest;

constexpr const char* kMainCaption = "3D Velmora";

struct FrameLine {
  long frame = 0;
  double distance = 0, focal = 0, x = 0, y = 0, z = 0;
  TAffineVector eye;  // the camera in the world
};

class FlagEndToEnd : public SaverTest {
 protected:
  void SetUp() override {
    SaverTest::SetUp();
    setenv("VELMORA_FRAME_LOG", logFile_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("VELMORA_FRAME_LOG");
    SaverTest::TearDown();
  }

  // Starts the full-screen run and waits until it has drawn a few frames.
  unsigned long StartFlag() {
    saver_ = &StartSaver({"/s"});
    const unsigned long window = WaitForWindow(kMainCaption);
    EXPECT_TRUE(window != 0 && Eventually([this] { return Last().frame > 3; }, 10)) << saver_->Log();
    MovePointerInto(window, 600, 500);
    return window;
  }
  FrameLine Last() const {
    std::ifstream in(logFile_);
    FrameLine line;
    for (std::string text; std::getline(in, text);) {
      std::istringstream fields(text);
      std::string word;
      double wall = 0;
      FrameLine parsed;
      if (fields >> word >> parsed.frame >> wall >> word >> parsed.distance >> word >> parsed.focal >> word >>
          parsed.x >> parsed.y >> parsed.z >> word >> parsed.eye.x >> parsed.eye.y >> parsed.eye.z)
        line = parsed;
    }
    return line;
  }
  // The camera after the effects of an input have shown in a later frame.
  FrameLine After(long frame) {
    EXPECT_TRUE(Eventually([&] { return Last().frame > frame + 2; }, 5));
    return Last();
  }

  test_support::ScopedTempFolder logFolder_{"velmora-flag-e2e"};
  std::string logFile_ = logFolder_.Path() + "/frames.log";
  e2e::Process* saver_ = nullptr;
};

TEST_F(FlagEndToEnd, FullScreenShowsTheFlagUnderTheSky) {
  const unsigned long window = StartFlag();
  // Held still, the window shows the frame the log's last line describes (or the one before it,
  // a thirtieth of a second earlier: far less than the checks' margins).
  kill(saver_->Pid(), SIGSTOP);
  const Image shot = Shot(window);
  const FrameLine frame = Last();
  kill(saver_->Pid(), SIGCONT);
  ASSERT_GT(shot.width, 0);
  EXPECT_TRUE(e2e::ShowsFlag(shot, 300));
  const FlagView view = FlagView::FromEye(frame.eye, static_cast<float>(frame.focal), shot.width, shot.height);
  EXPECT_TRUE(GoldOnlyInCanton(shot, view, 300));
  EXPECT_TRUE(StripesAlternate(shot, view));
  EXPECT_NEAR(frame.focal, 1280 * 50 / 1000.0, 1e-3) << "the focal length follows the full-screen width";
}

TEST_F(FlagEndToEnd, ALeftDragOrbitsTheCameraAtTheSameDistance) {
  StartFlag();
  const FrameLine before = Last();
  Xdotool("mousedown 1");
  for (int step = 1; step <= 6; ++step) Xdotool("mousemove_relative -- 10 4");
  Xdotool("mouseup 1");
  Settle(0.3);
  const FrameLine after = After(Last().frame);
  const double moved = std::hypot(after.x - before.x, after.y - before.y, after.z - before.z);
  EXPECT_GT(moved, 1.0) << "60 pixels across and 24 down should orbit the camera by tens of degrees";
  EXPECT_NEAR(after.distance, before.distance, 1e-3);
}

TEST_F(FlagEndToEnd, AWheelNotchZoomsByOnePointOne) {
  StartFlag();
  const FrameLine start = Last();
  Xdotool("click 4");  // away from the user
  const FrameLine away = After(Last().frame);
  EXPECT_NEAR(away.distance / start.distance, 1.1, 1e-4);
  Xdotool("click 5");
  Xdotool("click 5");
  const FrameLine nearer = After(Last().frame);
  EXPECT_NEAR(nearer.distance / start.distance, 1 / 1.1, 1e-4);
}

TEST_F(FlagEndToEnd, ResizingKeepsTheAngleOfView) {
  const unsigned long window = StartFlag();
  Xdotool("windowsize " + std::to_string(window) + " 900 600");
  Settle(0.5);
  const int width = WindowGeometry(window).width;
  if (width == 1280) GTEST_SKIP() << "the window manager keeps the full-screen window's size";
  const FrameLine after = After(Last().frame);
  EXPECT_EQ(width, 900);
  EXPECT_NEAR(after.focal, width * 50 / 1000.0, 1e-3);
  // The horizontal angle of view, 2 atan(25.4 W / (384 F)), stays at 105.83 degrees.
  EXPECT_NEAR(2 * std::atan(25.4 * width / (384 * after.focal)) * 180 / M_PI, 105.83, 0.01);
}

TEST_F(FlagEndToEnd, AMissingModelFileIsShownAndAKeyStillEndsTheRun) {
  // The saver looks for its model files beside itself: a copy alone in a folder finds none.
  test_support::ScopedTempFolder lonely{"velmora-lonely"};
  const std::string copy = lonely.Path() + "/velmora";
  std::filesystem::copy_file(VELMORA_BINARY, copy);
  auto& saver = StartProgram({copy, "/s"}, "lonely.log");
  // The error handler's message box comes while the window is being created, before it shows.
  const unsigned long message = WaitForWindow("Velmora");
  ASSERT_NE(message, 0u) << "no message box" << saver.Log();
  EXPECT_NE(saver.Log().find("File not found: \"" + lonely.Path() + "/velmoras.3ds\""), std::string::npos)
      << saver.Log();
  MovePointerInto(message, 20, 20);
  Keys("Return");  // closes the message box
  const unsigned long window = WaitForWindow(kMainCaption);
  ASSERT_NE(window, 0u) << saver.Log();
  Settle();
  const Image shot = Shot(window);
  EXPECT_GT(e2e::MeanBrightness(shot, 400, 400, 200, 200), 100) << "the plain window, not the black viewer";
  MovePointerInto(window, 300, 300);
  Keys("q");
  EXPECT_EQ(saver.WaitExit(10), 0) << saver.Log();
}

}  // namespace
