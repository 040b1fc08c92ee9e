// When the viewer steps next, from given frame times.
#include <gtest/gtest.h>

#include <vector>

#include "platform/viewer/FramePacer.h"

namespace {

struct Frame {
  double drawnAt;  // when the frame of the last step is finished
  double delay;    // expected wait until the next step
};

struct Case {
  const char* name;
  int cap;
  std::vector<Frame> frames;  // stepping starts at 0
};

TEST(FramePacer, SchedulesTheNextStepAfterEachDrawnFrame) {
  const Case cases[] = {
      {"uncapped: the next step at once", 0, {{0.004, 0}, {0.020, 0}, {0.021, 0}}},
      // Steps are due at 0, 0.1, 0.2, ...: drawing time is not added to the period.
      {"cap 10, fast frames", 10, {{0.03, 0.07}, {0.13, 0.07}, {0.2, 0.1}}},
      // A step that ran 0.04 late (its frame done at 0.15) does not move the ones after it.
      {"cap 10, a late step keeps the cadence", 10, {{0.01, 0.09}, {0.15, 0.05}, {0.21, 0.09}}},
      // A frame that took 0.35 s: the next step at once, then the cadence from there, with no
      // steps to catch up on the periods missed.
      {"cap 10, a slow frame", 10, {{0.35, 0}, {0.36, 0.09}, {0.46, 0.09}}},
      {"cap 10, every frame too slow", 10, {{0.2, 0}, {0.4, 0}, {0.6, 0}}},
      {"negative cap: uncapped", -5, {{0.5, 0}}},
  };
  for (const Case& c : cases) {
    TFramePacer pacer;
    pacer.SetFrameRateCap(c.cap);
    pacer.Start(0);
    for (const Frame& frame : c.frames) {
      EXPECT_NEAR(pacer.DelayAfterFrame(frame.drawnAt), frame.delay, 1e-9) << c.name << ", frame at " << frame.drawnAt;
    }
  }
}

TEST(FramePacer, StartingAgainRestartsTheCadence) {
  TFramePacer pacer;
  pacer.SetFrameRateCap(20);
  pacer.Start(0);
  EXPECT_NEAR(pacer.DelayAfterFrame(0.01), 0.04, 1e-9);
  pacer.Start(100);
  EXPECT_NEAR(pacer.DelayAfterFrame(100.01), 0.04, 1e-9);
}

}  // namespace
