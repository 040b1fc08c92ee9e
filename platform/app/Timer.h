#pragma once
// A repeating timer on the user-interface thread (FLTK timeouts; Windows' SetTimer). OnTimer runs under the general
// error handler.
#include <functional>

class TTimer {
 public:
  TTimer() = default;
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;
  ~TTimer() { SetEnabled(false); }

  // Milliseconds between ticks, at least 1; takes effect when next enabled.
  void SetInterval(int milliseconds) { interval_ = milliseconds < 1 ? 1 : milliseconds; }
  int Interval() const { return interval_; }
  bool Enabled() const { return enabled_; }
  // Enabling starts a full interval from now.
  void SetEnabled(bool enabled);
  std::function<void()> OnTimer;

 private:
  static void Tick(void* self);

  int interval_ = 1000;
  bool enabled_ = false;
};
