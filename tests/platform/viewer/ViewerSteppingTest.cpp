// A shown viewer steps its content once for each frame it draws, capped or not, and the
// thread's timers still run meanwhile (one ends the run): a real window, so on Linux it needs an
// X display, like the other tests of shown forms (the test command gives them one).
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/app/Form.h"
#include "platform/app/Timer.h"
#include "platform/viewer/GLViewer.h"

namespace {

// Counts the steps the viewer takes and the frames it draws.
struct SteppingRun final : TViewerContent {
  int steps = 0;
  int frames = 0;
  void RenderFrame(int, int) override { ++frames; }
  void RenderViewport(int, const TViewport&) override { ++frames; }
  void StepFrame() override { ++steps; }
};

// Shows a viewer for about one second.
SteppingRun RunViewer(int frameRateCap) {
  SteppingRun run;
  TForm form(0, 0, 160, 120, "stepping");
  auto* viewer = new TGLViewer(form, {0, 0, 160, 120}, run);
  viewer->SetFrameRateCap(frameRateCap);
  TTimer stop;
  stop.SetInterval(1000);
  stop.OnTimer = [&form] { form.Close(); };
  stop.SetEnabled(true);
  form.ShowModal();
  stop.SetEnabled(false);
  return run;
}

TEST(ViewerStepping, OneStepForEachDrawnFrame) {
  Application().Initialize();
  for (const int cap : {0, 25}) {
    const SteppingRun run = RunViewer(cap);
    EXPECT_GT(run.steps, 5) << "cap " << cap;
    // The first frame may come from the window being shown, before any step; a step may be
    // pending when the form closes.
    EXPECT_LE(std::abs(run.steps - run.frames), 2) << "cap " << cap << ": " << run.steps << " steps, " << run.frames
                                                     << " frames";
  }
}

}  // namespace
