#pragma once
// The frame driver: each step measures the time since it was enabled, advances the scene's
// time-dependent objects, then calls the progress handler. The window decides how often to step.
#include <chrono>
#include <functional>

#include "glscene/GLScene.h"

class TGLCadencer {
 public:
  using ProgressHandler = std::function<void(double deltaTime, double newTime)>;

  explicit TGLCadencer(TGLScene* scene = nullptr) : scene_(scene) {}

  void SetScene(TGLScene* scene) { scene_ = scene; }
  void SetOnProgress(ProgressHandler handler) { onProgress_ = std::move(handler); }
  bool Enabled() const { return enabled_; }
  // Enabling restarts the clock: newTime counts from this moment.
  void SetEnabled(bool enabled);
  double TimeMultiplier = 1;

  // One step at the steady clock's present time; nothing while disabled.
  void Progress();
  // One step at a given newTime, in seconds (snapshots and tests).
  void ProgressTo(double newTime);
  double CurrentTime() const { return lastTime_; }

 private:
  TGLScene* scene_;
  ProgressHandler onProgress_;
  bool enabled_ = false;
  std::chrono::steady_clock::time_point start_;
  double lastTime_ = 0;
};
