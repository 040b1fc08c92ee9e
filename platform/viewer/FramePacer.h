#pragma once
// When the viewer steps the frame driver next: one step for each drawn frame, the next one
// scheduled after the frame is drawn. A capped rate keeps its cadence from the steady clock (a
// step that ran late does not delay the ones after it), and a machine too slow for the cap draws
// as fast as it can without stepping again to catch up. Times are seconds on a steady clock.
class TFramePacer {
 public:
  // At most framesPerSecond frames a second; 0 or less: the next step as soon as a frame is drawn.
  void SetFrameRateCap(int framesPerSecond);
  int FrameRateCap() const { return frameRateCap_; }

  // Stepping starts: the first step is due at now.
  void Start(double now);
  // The frame of the last step is drawn; how long from now until the next step is due (0 or
  // more).
  double DelayAfterFrame(double now);

 private:
  int frameRateCap_ = 0;
  double due_ = 0;
};
