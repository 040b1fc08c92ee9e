/*
 * Keeps the next step's due time and returns the wait until it.
 */
#include "platform/viewer/FramePacer.h"

#include <algorithm>

void TFramePacer::SetFrameRateCap(int framesPerSecond) { frameRateCap_ = std::max(framesPerSecond, 0); }

void TFramePacer::Start(double now) { due_ = now; }

double TFramePacer::DelayAfterFrame(double now) {
  if (frameRateCap_ == 0) {
    due_ = now;
    return 0;
  }
  // With a cap of 50 and due at 1.00, a frame drawn at 1.01 gives a delay of 0.01; one drawn at
  // 1.05 gives 0.
  due_ = std::max(due_ + 1.0 / frameRateCap_, now);
  return due_ - now;
}
