// The full-screen run on a desktop of several monitors (Xorg's dummy driver, its outputs placed by
// xrandr): every monitor shows the whole flag over the user's windows, the cursor is hidden on
// each, and a key or a drag on either monitor reaches the run. The saver's frame log
// (VELMORA_FRAME_LOG) reports the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include "EndToEnd.h"
#include "tests/scene/FlagPicture.h"
#include "tests/scene/FlagRun.h"

namespace {

using e2e::Eventually;
using e2e::Geometry;
// The colour of the user's windows, which no picture of the flag has.
constexpr const char* kWindowColour = "ff00ff";

bool IsWindowColour(Rgb c) { return c.r == 255 && c.g == 0 && c.b == 255; }

int CountWindowColour(const Image& picture) {
  int count = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) count += IsWindowColour(At(picture, x, y)) ? 1 : 0;
  return count;
}

bool Covers(const Geometry& m, int x, int y) { return x >= m.x && x < m.x + m.width && y >= m.y && y < m.y + m.height; }

// Pixels of the desktop that no monitor shows (gaps, and beside a shorter monitor) that are not
// black.
int CountLitOutsideMonitors(const Image& desktop, const std::vector<Geometry>& monitors) {
  int count = 0;
  for (int y = 0; y < desktop.height; ++y) {
    for (int x = 0; x < desktop.width; ++x) {
      const bool shown = std::any_of(monitors.begin(), monitors.end(), [&](const Geometry& m) { return Covers(m, x, y); });
      const Rgb c = At(desktop, x, y);
      count += !shown && (c.r != 0 || c.g != 0 || c.b != 0) ? 1 : 0;
    }
  }
  return count;
}

struct Layout {
  const char* name;
  std::vector<Geometry> monitors;  // the primary first
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

const Layout kSideBySide{"side by side", {{0, 0, 1280, 720}, {1280, 0, 1024, 768}}};
const Layout kLayouts[] = {
    kSideBySide,
    {"secondary on the left", {{1024, 0, 1280, 720}, {0, 0, 1024, 768}}},
    {"secondary above", {{0, 768, 1280, 720}, {128, 0, 1024, 768}}},
    {"three in a row", {{0, 0, 1280, 720}, {1280, 0, 1024, 768}, {2304, 0, 1024, 768}}},
    {"a gap between two", {{0, 0, 1280, 720}, {1408, 0, 1024, 768}}},
};

class MonitorsRun : public FlagRunTest {
 protected:
  explicit MonitorsRun(const Layout& layout) : FlagRunTest(layout.monitors) {}

  void PointAtMiddleOf(const Geometry& monitor) {
    Xdotool("mousemove " + std::to_string(monitor.x + monitor.width / 2) + " " +
            std::to_string(monitor.y + monitor.height / 2));
    Settle(0.3);
  }
};

class MonitorLayouts : public MonitorsRun, public ::testing::WithParamInterface<Layout> {
 protected:
  MonitorLayouts() : MonitorsRun(GetParam()) {}
};

TEST_P(MonitorLayouts, EveryMonitorShowsTheWholeFlagOverTheUsersWindows) {
  // The desktop itself in the users' windows' colour too, so that a part of it the run leaves
  // uncovered, or covered but not cleared, shows.
  Shell("xsetroot -solid '#" + std::string(kWindowColour) + "'");
  for (const Geometry& m : Monitors()) {
    StartProgram({X11PROBE_BINARY, "paint", std::to_string(m.x), std::to_string(m.y), std::to_string(m.width),
                  std::to_string(m.height), kWindowColour},
                 "paint.log");
  }
  ASSERT_TRUE(Eventually([&] { return CountWindowColour(Shot(0)) > 0; })) << "the user's windows never showed";
  ASSERT_GT(CountLitOutsideMonitors(Shot(0), Monitors()), 0) << "no part of the desktop lies beside the monitors";
  StartRun();
  // Held still, the screen shows the frame the log's last line describes, or the one before it
  // when the run was stopped between a step and its frame: a large frame is slow to draw on a busy
  // machine, and the camera moves far between two.
  kill(saver_->Pid(), SIGSTOP);
  const Image shot = Shot(0);
  const std::vector<FrameLine> frames = ReadFrameLog(logFile_);
  kill(saver_->Pid(), SIGCONT);
  ASSERT_GE(frames.size(), 2u);
  for (std::size_t k = 0; k < Monitors().size(); ++k) {
    const Geometry& m = Monitors()[k];
    const Image picture = Cropped(shot, m.x, m.y, m.width, m.height);
    const ::testing::AssertionResult last = MonitorFlagSeenFrom(picture, frames.back());
    EXPECT_TRUE(last || MonitorFlagSeenFrom(picture, frames[frames.size() - 2])) << "monitor " << k << ": " << last.message();
    EXPECT_EQ(CountWindowColour(picture), 0) << "monitor " << k << " still shows the user's window";
  }
  EXPECT_EQ(CountLitOutsideMonitors(shot, Monitors()), 0) << "the desktop between or beside the monitors is not black";
  for (const Geometry& m : Monitors()) {
    PointAtMiddleOf(m);
    EXPECT_TRUE(CursorHidden()) << "pointer at " << m.x << "," << m.y;
  }
}

INSTANTIATE_TEST_SUITE_P(Desktops, MonitorLayouts, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& layout) {
                           std::string name = layout.param.name;
                           for (char& c : name) c = c == ' ' ? '_' : c;
                           return name;
                         });

class TwoMonitors : public MonitorsRun {
 protected:
  TwoMonitors() : MonitorsRun(kSideBySide) {}
};

TEST_F(TwoMonitors, ACharacterKeyWithThePointerOnEitherMonitorEndsTheRun) {
  for (const Geometry& m : Monitors()) {
    StartRun();
    PointAtMiddleOf(m);
    Keys("k");
    EXPECT_EQ(saver_->WaitExit(10), 0) << "pointer at " << m.x << "," << m.y << "\n" << saver_->Log();
  }
}

TEST_F(TwoMonitors, ALeftDragOnTheSecondMonitorOrbitsTheCamera) {
  StartRun();
  PointAtMiddleOf(Monitors()[1]);
  ExpectDragOrbits();
}

}  // namespace
