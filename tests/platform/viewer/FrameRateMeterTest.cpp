// The frame-rate overlay's figures from given frame times.
#include <gtest/gtest.h>

#include "platform/viewer/FrameRateMeter.h"

namespace {

// Frames every interval seconds from start, each taking drawSeconds to draw.
void Feed(TFrameRateMeter& meter, double start, double interval, int frames, double drawSeconds) {
  for (int i = 0; i < frames; ++i) meter.FrameDrawn(start + i * interval, drawSeconds);
}

TEST(FrameRateMeter, AveragesOverPeriodsOfAtLeastOneSecond) {
  struct Case {
    double interval;
    int frames;
    double drawSeconds;
    double fps;
    double milliseconds;
    const char* text;
  };
  const Case cases[] = {
      {0.03125, 33, 0.004, 32, 4, "FPS: 32.0  Frame: 4.0 ms"},
      {0.5, 3, 0.25, 2, 250, "FPS: 2.0  Frame: 250.0 ms"},
      {2.5, 2, 0.001, 0.4, 1, "FPS: 0.4  Frame: 1.0 ms"},  // one slow frame still completes a period
      {0.0078125, 129, 0.0005, 128, 0.5, "FPS: 128.0  Frame: 0.5 ms"},
  };
  for (const Case& c : cases) {
    TFrameRateMeter meter;
    Feed(meter, 1000, c.interval, c.frames, c.drawSeconds);
    EXPECT_NEAR(meter.FramesPerSecond(), c.fps, 1e-6) << c.text;
    EXPECT_NEAR(meter.FrameMilliseconds(), c.milliseconds, 1e-6) << c.text;
    EXPECT_EQ(meter.Text(), c.text);
  }
}

TEST(FrameRateMeter, ShowsNothingUntilAPeriodHasCompleted) {
  TFrameRateMeter meter;
  EXPECT_EQ(meter.Text(), "FPS: -");
  Feed(meter, 5, 0.1, 10, 0.01);  // 0.9 s of frames
  EXPECT_EQ(meter.FramesPerSecond(), 0);
  EXPECT_EQ(meter.Text(), "FPS: -");
}

TEST(FrameRateMeter, EachPeriodReplacesTheLast) {
  TFrameRateMeter meter;
  Feed(meter, 0, 0.1, 10, 0.002);  // ten frames a second
  Feed(meter, 1.0, 0.0625, 17, 0.008);  // then sixteen
  EXPECT_NEAR(meter.FramesPerSecond(), 16, 1e-6);
  EXPECT_NEAR(meter.FrameMilliseconds(), 8, 1e-6);
}

}  // namespace
