#pragma once
// Wakes a window's message loop, which sleeps while nothing is posted, for the next frame step:
// posts the window's step message at once, or after a delay from a timer-queue timer (SetTimer
// has a floor of 10 ms). While a delay is pending in a run the system timer ticks every
// millisecond, so that a frame rate cap holds to the millisecond rather than the system's usual
// 15.6 ms tick.
//
// Each message carries its run (as wParam): Stop ends the run, and a message posted before it
// (already in the queue) is then no longer current.
#include <windows.h>

#include <atomic>

class StepScheduler {
 public:
  StepScheduler(HWND window, UINT message) : window_(window), message_(message) {}
  ~StepScheduler() { Stop(); }
  StepScheduler(const StepScheduler&) = delete;
  StepScheduler& operator=(const StepScheduler&) = delete;

  // A new run; the first step is posted at once.
  void Start();
  // Cancels the pending step; waits for a timer that is firing right now.
  void Stop();
  bool Running() const { return running_; }
  // The next step after delaySeconds (0 or less: at once). Throws std::runtime_error when the
  // system refuses the timer.
  void Schedule(double delaySeconds);
  // The message's run is the running one.
  bool IsCurrent(WPARAM run) const { return running_ && run == run_; }

 private:
  static void CALLBACK Fire(PVOID self, BOOLEAN);
  void Post() const;
  void CancelTimer(HANDLE completion);

  HWND window_;
  UINT message_;
  std::atomic<WPARAM> run_ = 0;
  bool running_ = false;
  bool fineTicks_ = false;
  HANDLE timer_ = nullptr;
};
