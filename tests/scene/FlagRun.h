#pragma once
// End-to-end runs of the full-screen flag whose frame log (VELMORA_FRAME_LOG) reports the camera.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "EndToEnd.h"
#include "glscene/math/VectorGeometry.h"
#include "tests/scene/FrameLogLines.h"
#include "tests/support/ScopedTemp.h"

class FlagRunTest : public e2e::SaverTest {
 protected:
  using SaverTest::SaverTest;

  void SetUp() override {
    SaverTest::SetUp();
    setenv("VELMORA_FRAME_LOG", logFile_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("VELMORA_FRAME_LOG");
    SaverTest::TearDown();
  }

  // Starts the full-screen run and waits until it has drawn a few frames; its window.
  unsigned long StartRun() {
    saver_ = &StartSaver({"/s"});
    const unsigned long window = WaitForWindow("3D Velmora");
    EXPECT_TRUE(window != 0 && e2e::Eventually([this] { return Last().frame > 3; }, 10)) << saver_->Log();
    return window;
  }
  FrameLine Last() const {
    const std::vector<FrameLine> lines = ReadFrameLog(logFile_);
    return lines.empty() ? FrameLine{} : lines.back();
  }
  // The camera after the effects of an input have shown in a later frame.
  FrameLine After(long frame) {
    EXPECT_TRUE(e2e::Eventually([&] { return Last().frame > frame + 2; }, 5));
    return Last();
  }

  // A left-button drag of 60 pixels across and 24 down from where the pointer is: it orbits the
  // camera by tens of degrees at the same distance.
  void ExpectDragOrbits() {
    const FrameLine before = Last();
    Xdotool("mousedown 1");
    for (int step = 1; step <= 6; ++step) Xdotool("mousemove_relative -- 10 4");
    Xdotool("mouseup 1");
    Settle(0.3);
    const FrameLine after = After(Last().frame);
    EXPECT_GT(VectorLength(after.camera - before.camera), 1.0) << "the drag did not orbit the camera";
    EXPECT_NEAR(after.distance, before.distance, 1e-3);
  }

  test_support::ScopedTempFolder logFolder_{"velmora-flag-e2e"};
  std::string logFile_ = logFolder_.Path() + "/frames.log";
  e2e::Process* saver_ = nullptr;
};
