/*
 * Counts frames and their drawing time over a period, and publishes the averages once the period
 * reaches a second; Text formats them.
 */
#include "platform/viewer/FrameRateMeter.h"

#include <cstdio>

void TFrameRateMeter::FrameDrawn(double start, double drawSeconds) {
  if (!started_) {
    started_ = true;
    periodStart_ = start;
  }
  const double elapsed = start - periodStart_;
  // For example, 30 frames are counted and the next one starts 1.02 s in: that gives 29.4 fps, and
  // this frame opens the next period.
  if (elapsed >= 1.0 && frames_ > 0) {
    framesPerSecond_ = frames_ / elapsed;
    frameMilliseconds_ = 1000.0 * drawTotal_ / frames_;
    periodStart_ = start;
    frames_ = 0;
    drawTotal_ = 0;
  }
  ++frames_;
  drawTotal_ += drawSeconds;
}

std::string TFrameRateMeter::Text() const {
  if (framesPerSecond_ == 0) return "FPS: -";
  char text[64];
  std::snprintf(text, sizeof text, "FPS: %.1f  Frame: %.1f ms", framesPerSecond_, frameMilliseconds_);
  return text;
}
