#pragma once
// Frames per second and the time a frame takes to draw, averaged over about one second of
// frames, for an on-screen overlay.
#include <string>

class TFrameRateMeter {
 public:
  // One frame drawn: start is when drawing began and drawSeconds how long it took, both in
  // seconds on a steady clock. Frames must come in time order.
  void FrameDrawn(double start, double drawSeconds);
  // Over the last completed period of at least one second; 0 until one has completed.
  double FramesPerSecond() const { return framesPerSecond_; }
  double FrameMilliseconds() const { return frameMilliseconds_; }
  // "FPS: 29.9  Frame: 4.2 ms", or "FPS: -" until a period has completed.
  std::string Text() const;

 private:
  bool started_ = false;
  double periodStart_ = 0;
  int frames_ = 0;
  double drawTotal_ = 0;
  double framesPerSecond_ = 0;
  double frameMilliseconds_ = 0;
};
