/*
 * Checks the frame driver. Each ProgressTo step first advances the scene's objects and then calls
 * the progress handler with the time elapsed since the previous step. Progress does nothing until
 * the driver is enabled, and after that its clock counts from near zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glscene/GLCadencer.h"

namespace {

// Records when the frame driver reaches it, to check the order within a step.
class ProgressProbe : public TGLDummyCube {
 public:
  explicit ProgressProbe(std::vector<std::string>& log) : log_(log) {}
  void DoProgress(const TProgressTimes& times) override {
    log_.push_back("object " + std::to_string(times.newTime));
    TGLDummyCube::DoProgress(times);
  }

 private:
  std::vector<std::string>& log_;
};

TEST(Cadencer, AdvancesTheSceneBeforeTheProgressHandlerWithDeltasBetweenSteps) {
  TGLScene scene;
  std::vector<std::string> log;
  // The probe sits one level down, under a dummy cube, so the step has to reach nested children as
  // well.
  scene.Objects().AddNewChild<TGLDummyCube>().AddNewChild<ProgressProbe>(log);
  TGLCadencer cadencer(&scene);
  std::vector<double> deltas;
  cadencer.SetOnProgress([&](double delta, double newTime) {
    log.push_back("handler " + std::to_string(newTime));
    deltas.push_back(delta);
  });
  cadencer.ProgressTo(0.5);
  cadencer.ProgressTo(1.25);
  EXPECT_EQ((std::vector<std::string>{"object 0.500000", "handler 0.500000", "object 1.250000", "handler 1.250000"}),
            log);
  // The first delta is 0.5 from a start at zero, and the second is 1.25 - 0.5 = 0.75.
  EXPECT_EQ((std::vector<double>{0.5, 0.75}), deltas);
}

TEST(Cadencer, ClockStartsWhenEnabledAndStandsStillWhileDisabled) {
  TGLScene scene;
  TGLCadencer cadencer(&scene);
  int steps = 0;
  cadencer.SetOnProgress([&](double, double) { ++steps; });
  cadencer.Progress();
  EXPECT_EQ(0, steps);
  cadencer.SetEnabled(true);
  cadencer.Progress();
  EXPECT_EQ(1, steps);
  EXPECT_GE(cadencer.CurrentTime(), 0);
  EXPECT_LT(cadencer.CurrentTime(), 60) << "time counts from enabling, not from some epoch";
}

}  // namespace
