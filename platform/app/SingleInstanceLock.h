#pragma once
// A named lock held by at most one process of the user at a time.
//
// On Windows: the named mutex <name> (a "\\" in the name becomes "_"), in the session's namespace;
// it is held by whoever made it first, until every handle to it is closed.
//
// On Linux: an flock on the file "<name>.lock" in a folder only the user can write:
// $XDG_RUNTIME_DIR, or when that is unset or relative, $XDG_CACHE_HOME/velmora (XDG_CACHE_HOME
// unset or relative: $HOME/.cache/velmora), which is made 0700 when missing and made private again
// when it is the user's own. The file is opened without following symbolic links and is not
// inherited by child processes. The lock ends when this object goes away or the process ends,
// however it ends.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

// The lock cannot be taken for a reason other than another holder (a folder that is not private,
// something planted in the file's place); what() names the path and the reason.
class ELockUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TSingleInstanceLock {
 public:
  // None when another process holds the lock; throws ELockUnavailable when it cannot be taken
  // for any other reason.
  static std::unique_ptr<TSingleInstanceLock> TryAcquire(const std::string& name);
  ~TSingleInstanceLock();
  TSingleInstanceLock(const TSingleInstanceLock&) = delete;
  TSingleInstanceLock& operator=(const TSingleInstanceLock&) = delete;

  // Where the lock lives for the present environment: the lock file's path, empty when there is
  // no such folder (neither XDG_RUNTIME_DIR nor HOME is set to an absolute path); on Windows the
  // mutex's name.
  static std::string LockPath(const std::string& name);

 private:
  explicit TSingleInstanceLock(std::intptr_t handle) : handle_(handle) {}
  // The backend's: the locked file's descriptor, or the mutex's handle.
  std::intptr_t handle_;
};
