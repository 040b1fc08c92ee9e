#pragma once
// The system's requests that the program end, turned into a call on the event loop.
//
// On Linux: SIGTERM, SIGINT and SIGHUP; the handler only writes a byte into a pipe (a self-pipe)
// that the loop watches, so no unsafe work happens inside the signal.
//
// On Windows, what a program with windows is offered: WM_CLOSE to its top-level windows (what
// taskkill without /f sends), the end of the session (WM_ENDSESSION), and Ctrl+C or Ctrl+Break in
// a console it runs in. A hidden top-level window takes the messages; the console's handler runs
// on a thread of its own and only posts to that window.
#include <cstdint>
#include <functional>

class TTerminationSignals {
 public:
  // onSignal runs on the event loop's thread, once per delivered signal. One object at a time;
  // the previous handlers come back when it goes away. Throws std::system_error when the pipe
  // (on Windows, the window) cannot be made.
  explicit TTerminationSignals(std::function<void()> onSignal);
  ~TTerminationSignals();
  TTerminationSignals(const TTerminationSignals&) = delete;
  TTerminationSignals& operator=(const TTerminationSignals&) = delete;

 private:
  std::function<void()> onSignal_;
  // The backend's: the self-pipe's read end, or the hidden window's handle.
  std::intptr_t source_ = -1;
};
