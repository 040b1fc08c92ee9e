#pragma once
// SIGTERM, SIGINT and SIGHUP turned into a call on the event loop: the handler only writes a byte
// into a pipe (a self-pipe) that the loop watches, so no unsafe work happens inside the signal.
#include <functional>

class TTerminationSignals {
 public:
  // onSignal runs on the event loop's thread, once per delivered signal. One object at a time;
  // the previous handlers come back when it goes away. Throws std::system_error when the pipe
  // cannot be made.
  explicit TTerminationSignals(std::function<void()> onSignal);
  ~TTerminationSignals();
  TTerminationSignals(const TTerminationSignals&) = delete;
  TTerminationSignals& operator=(const TTerminationSignals&) = delete;

 private:
  static void Readable(int fd, void* self);

  std::function<void()> onSignal_;
  int readFd_ = -1;
};
