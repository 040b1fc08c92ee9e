// The full-screen flag on a private X server: what it shows, and what a drag, the wheel and a
// resize do to the camera. The saver's frame log (VELMORA_FRAME_LOG) reports the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EndToEnd.h"
#include "tests/scene/FlagPicture.h"
#include "tests/scene/FlagRun.h"
#include "tests/scene/FrameLogLines.h"
#include "tests/support/ScopedTemp.h"

namespace {

using e2e::Eventually;

constexpr const char* kMainCaption = "3D Velmora";

class FlagEndToEnd : public FlagRunTest {
 protected:
  // The run, with the pointer over its window.
  unsigned long StartFlag() {
    const unsigned long window = StartRun();
    MovePointerInto(window, 600, 500);
    return window;
  }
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
  EXPECT_TRUE(FullScreenFlagSeenFrom(shot, frame));
  EXPECT_NEAR(frame.focal, 1280 * 50 / 1000.0, 1e-3) << "the focal length follows the full-screen width";
}

TEST_F(FlagEndToEnd, ALeftDragOrbitsTheCameraAtTheSameDistance) {
  StartFlag();
  ExpectDragOrbits();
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

// The rig's orientation builds up frame by frame, so a still of a moment must get there the same
// way to show the camera a run shows then.
TEST_F(FlagEndToEnd, ASnapshotHasTheCameraOfARunAtTheSameTime) {
  constexpr double kTime = 22.35;
  StartFlag();
  ASSERT_TRUE(Eventually([&] { return Last().time > kTime; }, 60)) << saver_->Log();
  const std::vector<FrameLine> run = ReadFrameLog(logFile_);
  const auto next = std::find_if(run.begin(), run.end(), [&](const FrameLine& line) { return line.time >= kTime; });
  ASSERT_TRUE(next != run.begin() && next != run.end());
  const FrameLine& previous = *(next - 1);
  const auto share = static_cast<float>((kTime - previous.time) / (next->time - previous.time));
  const TAffineVector live = previous.eye + (next->eye - previous.eye) * share;

  const std::string stillLog = logFolder_.Path() + "/still.log";
  auto& still = StartProgram({VELMORA_BINARY, "--snapshot", logFolder_.Path() + "/still.png", "--size", "64x36",
                              "--time", "22.35"},
                             "still.log", {"VELMORA_FRAME_LOG=" + stillLog});
  ASSERT_EQ(still.WaitExit(60), 0) << still.Log();
  const std::vector<FrameLine> steps = ReadFrameLog(stillLog);
  ASSERT_FALSE(steps.empty());
  EXPECT_DOUBLE_EQ(steps.back().time, kTime);
  EXPECT_LT(VectorLength(steps.back().eye - live), 0.05f)
      << "still " << steps.back().eye.x << " " << steps.back().eye.y << " " << steps.back().eye.z << ", run " << live.x
      << " " << live.y << " " << live.z << " (the run's first step at " << run.front().time << " s)";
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
