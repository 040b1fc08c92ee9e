#pragma once
// A named lock held by at most one process of the user at a time: an flock on the file
// "<name>.lock" in $XDG_RUNTIME_DIR (unset or relative: "velmora-<uid>-<name>.lock" in /tmp,
// which must then be the user's own). The file is opened without following symbolic links and
// is not inherited by child processes. The lock ends when this object goes away or the process
// ends, however it ends.
#include <memory>
#include <string>

class TSingleInstanceLock {
 public:
  // None when another process holds the lock or the file cannot be opened safely.
  static std::unique_ptr<TSingleInstanceLock> TryAcquire(const std::string& name);
  ~TSingleInstanceLock();
  TSingleInstanceLock(const TSingleInstanceLock&) = delete;
  TSingleInstanceLock& operator=(const TSingleInstanceLock&) = delete;

  static std::string LockPath(const std::string& name);

 private:
  explicit TSingleInstanceLock(int fd) : fd_(fd) {}
  int fd_;
};
