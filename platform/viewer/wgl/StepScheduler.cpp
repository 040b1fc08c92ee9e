#include "platform/viewer/wgl/StepScheduler.h"

#include <mmsystem.h>

#include <cmath>
#include <stdexcept>
#include <string>

void StepScheduler::Start() {
  Stop();
  running_ = true;
  Post();
}

void StepScheduler::Stop() {
  CancelTimer(INVALID_HANDLE_VALUE);
  if (fineTicks_) timeEndPeriod(1);
  fineTicks_ = false;
  running_ = false;
  ++run_;
}

// Rounded up: a step never comes before it is due.
void StepScheduler::Schedule(double delaySeconds) {
  const auto milliseconds = static_cast<DWORD>(std::ceil(delaySeconds * 1000));
  if (milliseconds == 0) {
    Post();
    return;
  }
  if (!fineTicks_) fineTicks_ = timeBeginPeriod(1) == TIMERR_NOERROR;
  CancelTimer(nullptr);  // it has fired: its step is the one being scheduled from
  if (!CreateTimerQueueTimer(&timer_, nullptr, Fire, this, milliseconds, 0,
                             WT_EXECUTEONLYONCE | WT_EXECUTEINTIMERTHREAD)) {
    timer_ = nullptr;
    throw std::runtime_error("cannot schedule the next frame: Windows error " + std::to_string(GetLastError()));
  }
}

// On the timer queue's thread: posting is all it does.
void CALLBACK StepScheduler::Fire(PVOID self, BOOLEAN) { static_cast<StepScheduler*>(self)->Post(); }

void StepScheduler::Post() const { PostMessageW(window_, message_, run_, 0); }

// completion: INVALID_HANDLE_VALUE waits for a callback under way, nullptr does not.
void StepScheduler::CancelTimer(HANDLE completion) {
  if (timer_ == nullptr) return;
  DeleteTimerQueueTimer(nullptr, timer_, completion);
  timer_ = nullptr;
}
