#include "platform/app/SingleInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// A lock file name carries no folder: "/" in the name becomes "_".
std::string FileName(std::string name) {
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name + ".lock";
}

// In a shared folder another user could have made the file first, to hold the lock for us.
bool OwnedByUs(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid();
}

}  // namespace

std::string TSingleInstanceLock::LockPath(const std::string& name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/" + FileName(name);
  return "/tmp/velmora-" + std::to_string(getuid()) + "-" + FileName(name);
}

std::unique_ptr<TSingleInstanceLock> TSingleInstanceLock::TryAcquire(const std::string& name) {
  const int fd = open(LockPath(name).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  if (!OwnedByUs(fd) || flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<TSingleInstanceLock>(new TSingleInstanceLock(fd));
}

TSingleInstanceLock::~TSingleInstanceLock() { close(fd_); }
