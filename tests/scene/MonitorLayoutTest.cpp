// Desktops of several monitors to the full-screen window and its pictures: where each monitor's
// picture lies in the window and the lens it gets for its width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/MonitorLayout.h"

namespace {

// One expected picture: where it lies within the window and the focal length for its width.
struct Picture {
  TBounds bounds;
  float focalLength;
};

struct LayoutCase {
  std::string name;
  std::vector<TBounds> monitors;
  TBounds window;
  std::vector<Picture> pictures;
};

// As xrandr shows a monitor: WIDTHxHEIGHT+X+Y.
std::string Shown(const TBounds& b) {
  // Comparing as text lets a failure print both rectangles in a readable form.
  return std::to_string(b.width) + "x" + std::to_string(b.height) + "+" + std::to_string(b.left) + "+" +
         std::to_string(b.top);
}

// Expected focal lengths are width * 50 / 1000, so 1280 gives 64 and 1024 gives 51.2. The window
// spans all monitors, and picture bounds are measured from its corner: with the secondary at x
// -1280 the window starts there, so the primary's picture starts at 1280. A monitor contained in
// another, one equal to another, and one of zero width yield no picture of their own.
const LayoutCase kCases[] = {
    {"one monitor", {{0, 0, 1280, 1024}}, {0, 0, 1280, 1024}, {{{0, 0, 1280, 1024}, 64}}},
    {"two side by side of different heights",
     {{0, 0, 1280, 720}, {1280, 0, 1024, 768}},
     {0, 0, 2304, 768},
     {{{0, 0, 1280, 720}, 64}, {{1280, 0, 1024, 768}, 51.2f}}},
    {"secondary left of the primary (negative x)",
     {{0, 0, 1920, 1080}, {-1280, 200, 1280, 1024}},
     {-1280, 0, 3200, 1224},
     {{{1280, 0, 1920, 1080}, 96}, {{0, 200, 1280, 1024}, 64}}},
    {"secondary above the primary",
     {{0, 0, 1280, 720}, {128, -768, 1024, 768}},
     {0, -768, 1280, 1488},
     {{{0, 768, 1280, 720}, 64}, {{128, 0, 1024, 768}, 51.2f}}},
    {"three in a row, the middle one rotated",
     {{0, 0, 1280, 1024}, {1280, 0, 1024, 1280}, {2304, 0, 1280, 1024}},
     {0, 0, 3584, 1280},
     {{{0, 0, 1280, 1024}, 64}, {{1280, 0, 1024, 1280}, 51.2f}, {{2304, 0, 1280, 1024}, 64}}},
    {"a gap between two",
     {{0, 0, 800, 600}, {1000, 0, 800, 600}},
     {0, 0, 1800, 600},
     {{{0, 0, 800, 600}, 40}, {{1000, 0, 800, 600}, 40}}},
    {"a mirrored monitor inside another, and an equal one",
     {{0, 0, 1024, 768}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
     {0, 0, 1920, 1080},
     {{{0, 0, 1920, 1080}, 96}}},
    {"an empty monitor", {{0, 0, 0, 768}, {0, 0, 640, 480}}, {0, 0, 640, 480}, {{{0, 0, 640, 480}, 32}}},
};

TEST(MonitorLayout, MonitorsToWindowAndPictures) {
  for (const LayoutCase& c : kCases) {
    // Labels every failure inside this iteration with the case's name.
    SCOPED_TRACE(c.name);
    const TMonitorLayout layout = LayOutMonitors(c.monitors);
    EXPECT_EQ(Shown(layout.window), Shown(c.window));
    // A count mismatch ends the whole test here, so the loop below never reads past either vector.
    ASSERT_EQ(layout.pictures.size(), c.pictures.size());
    for (std::size_t k = 0; k < c.pictures.size(); ++k) {
      EXPECT_EQ(Shown(layout.pictures[k].bounds), Shown(c.pictures[k].bounds)) << "picture " << k;
      EXPECT_FLOAT_EQ(layout.pictures[k].focalLength, c.pictures[k].focalLength) << "picture " << k;
    }
  }
}

TEST(MonitorLayout, NoMonitorsNoPictures) { EXPECT_TRUE(LayOutMonitors({}).pictures.empty()); }

}  // namespace
