/*
 * Progress scales the steady-clock seconds since enabling by TimeMultiplier; ProgressTo takes the
 * delta from the previous step, then passes it to the scene and the handler.
 */
#include "glscene/GLCadencer.h"

void TGLCadencer::SetEnabled(bool enabled) {
  if (enabled && !enabled_) {
    start_ = std::chrono::steady_clock::now();
    // Zeroed so that the first delta after enabling counts from the restart.
    lastTime_ = 0;
  }
  enabled_ = enabled;
}

void TGLCadencer::Progress() {
  if (!enabled_) return;
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
  ProgressTo(elapsed.count() * TimeMultiplier);
}

void TGLCadencer::ProgressTo(double newTime) {
  const TProgressTimes times{newTime - lastTime_, newTime};
  lastTime_ = newTime;
  if (scene_ != nullptr) scene_->Progress(times);
  if (onProgress_) onProgress_(times.deltaTime, times.newTime);
}
