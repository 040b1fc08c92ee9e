#include "platform/app/Timer.h"

#include <set>
#include <stdexcept>

#include "platform/app/Application.h"
#include "platform/app/win32/Native.h"

namespace {

// Timers belong to a window of their own so that each can carry its TTimer as its id.
HWND TimerWindow() {
  static HWND window =
      CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
  return window;
}

// A WM_TIMER already in the queue when its timer is killed (or freed) still arrives: it counts only
// for a timer that is running.
std::set<const TTimer*>& RunningTimers() {
  static std::set<const TTimer*> running;
  return running;
}

}  // namespace

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  const auto id = reinterpret_cast<UINT_PTR>(this);
  if (!enabled) {
    KillTimer(TimerWindow(), id);
    RunningTimers().erase(this);
    return;
  }
  // Tick is ours to call from here: the system calls back through a function without access.
  const UINT_PTR started =
      SetTimer(TimerWindow(), id, static_cast<UINT>(interval_), [](HWND, UINT, UINT_PTR timer, DWORD) {
        if (RunningTimers().count(reinterpret_cast<const TTimer*>(timer)) != 0) Tick(reinterpret_cast<void*>(timer));
      });
  if (started == 0) {
    enabled_ = false;
    throw std::runtime_error("cannot start a timer: " + SystemErrorText(GetLastError()));
  }
  RunningTimers().insert(this);
}

void TTimer::Tick(void* self) {
  auto* timer = static_cast<TTimer*>(self);
  if (timer->OnTimer) Application().Guarded(timer->OnTimer);
}
