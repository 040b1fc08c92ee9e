// velmora.scr's full-screen run under Wine on a desktop of two monitors (the Linux harness's Xorg
// with the dummy driver), which Wine's EnumDisplayMonitors reports as two: one window over the
// virtual screen, the whole flag on each monitor, a key with the pointer on either one ends it.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "WineSaverTest.h"
#include "tests/scene/FlagPicture.h"
#include "tests/scene/FrameLogLines.h"

namespace {

using wine_e2e::WineSaverTest;

class WineTwoMonitors : public WineSaverTest {
 protected:
  WineTwoMonitors() : WineSaverTest({{0, 0, 1280, 720}, {1280, 0, 1024, 768}}) {}
};

TEST_F(WineTwoMonitors, FullScreenShowsTheWholeFlagOnEachMonitor) {
  e2e::Process* saver = nullptr;
  const unsigned long window = StartFullScreen(saver);
  ASSERT_NE(window, 0u) << saver->Log();
  const e2e::Geometry covered = WindowGeometry(window);
  EXPECT_EQ(covered.x, 0);
  EXPECT_EQ(covered.y, 0);
  EXPECT_EQ(covered.width, 2304);
  EXPECT_EQ(covered.height, 768);
  // Held still, the screen shows the frame the log's last line describes (or the one before it).
  kill(saver->Pid(), SIGSTOP);
  const Image shot = Shot(0);
  const FrameLine frame = LastFrame();
  kill(saver->Pid(), SIGCONT);
  ASSERT_GE(shot.width, 2304) << "no picture of the screen";
  for (const e2e::Geometry& m : Monitors()) {
    EXPECT_TRUE(MonitorFlagSeenFrom(Cropped(shot, m.x, m.y, m.width, m.height), frame)) << "monitor at " << m.x;
  }
  EXPECT_TRUE(AllBlack(shot, 0, 720, 1280, 48)) << "below the lower monitor";
  EXPECT_TRUE(CursorHidden());
}

TEST_F(WineTwoMonitors, ACharacterKeyWithThePointerOnEitherMonitorEndsTheRun) {
  for (const e2e::Geometry& m : Monitors()) {
    e2e::Process* saver = nullptr;
    ASSERT_NE(StartFullScreen(saver), 0u) << saver->Log();
    Xdotool("mousemove " + std::to_string(m.x + m.width / 2) + " " + std::to_string(m.y + m.height / 2));
    Settle(0.3);
    Keys("k");
    EXPECT_EQ(saver->WaitExit(10), 0) << "pointer at " << m.x << "\n" << saver->Log();
  }
}

}  // namespace
