/*
 * Takes an exclusive, per-name lock on a file so that one process at a time holds it. The file
 * lives in XDG_RUNTIME_DIR, or else in a private cache folder under XDG_CACHE_HOME or HOME. That
 * folder is opened without following links and must belong to us and not be writable by group or
 * others. The file is then opened relative to it. A lock held elsewhere yields null, and every
 * other failure throws ELockUnavailable.
 */
#include "platform/app/SingleInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// A lock file name carries no folder: "/" in the name becomes "_".
std::string FileName(std::string name) {
  // For example, "a/b" becomes "a_b.lock".
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name + ".lock";
}

const char* AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  // Unset or relative values count as absent: "tmp" yields null.
  return value != nullptr && value[0] == '/' ? value : nullptr;
}

// The folder of our own that stands in for the runtime folder; empty without a home.
std::string PrivateFolder() {
  if (const char* cache = AbsoluteVariable("XDG_CACHE_HOME")) return std::string(cache) + "/velmora";
  if (const char* home = AbsoluteVariable("HOME")) return std::string(home) + "/.cache/velmora";
  return {};
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  // Moving transfers the descriptor so only one object closes it. Release leaves -1 behind, which
  // the destructor skips.
  Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

[[noreturn]] void Unavailable(const std::string& path, const std::string& why) {
  throw ELockUnavailable("cannot take the lock " + path + ": " + why);
}

[[noreturn]] void UnavailableWithErrno(const std::string& path, const std::string& what) {
  Unavailable(path, what + " (" + std::strerror(errno) + ")");
}

void MakeFolders(const std::string& folder) {
  // Starts past the leading slash and creates each ancestor in turn: "/h/.cache/x" makes "/h",
  // "/h/.cache", then "/h/.cache/x". Failures such as existing folders are ignored;
  // OpenPrivateFolder's checks catch real problems.
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    mkdir(folder.substr(0, slash).c_str(), 0700);
  }
  mkdir(folder.c_str(), 0700);
}

// Anyone who can write into the folder could plant the lock file; only ours, written by us alone,
// will do. Our own stand-in folder is made private when it is not.
Descriptor OpenPrivateFolder(const std::string& folder, bool ownStandIn) {
  if (ownStandIn) MakeFolders(folder);
  Descriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.Get() < 0) UnavailableWithErrno(folder, "cannot open the folder");
  struct stat info {};
  if (fstat(fd.Get(), &info) != 0) UnavailableWithErrno(folder, "cannot examine the folder");
  if (info.st_uid != geteuid()) Unavailable(folder, "the folder belongs to another user");
  const bool shared = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  // Only the folder this code creates itself is tightened to 0700; a shared XDG_RUNTIME_DIR is
  // refused.
  if (shared && !(ownStandIn && fchmod(fd.Get(), 0700) == 0)) {
    Unavailable(folder, "other users can write into the folder");
  }
  return fd;
}

}  // namespace

std::string TSingleInstanceLock::LockPath(const std::string& name) {
  if (const char* runtime = AbsoluteVariable("XDG_RUNTIME_DIR")) return std::string(runtime) + "/" + FileName(name);
  const std::string folder = PrivateFolder();
  return folder.empty() ? folder : folder + "/" + FileName(name);
}

std::unique_ptr<TSingleInstanceLock> TSingleInstanceLock::TryAcquire(const std::string& name) {
  const std::string path = LockPath(name);
  if (path.empty()) Unavailable(FileName(name), "neither XDG_RUNTIME_DIR nor HOME names a folder for it");
  // The folder is the path up to its last slash. It is ours to create and tighten only when
  // XDG_RUNTIME_DIR is unset.
  const Descriptor folder = OpenPrivateFolder(path.substr(0, path.rfind('/')), !AbsoluteVariable("XDG_RUNTIME_DIR"));
  Descriptor fd(openat(folder.Get(), FileName(name).c_str(),
                       O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  if (fd.Get() < 0) UnavailableWithErrno(path, "cannot open the file");
  struct stat info {};
  // fstat on the open descriptor checks the very file that was opened, whatever the name points to
  // later.
  if (fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
    Unavailable(path, "something other than a file of ours is in its place");
  }
  if (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
    // EWOULDBLOCK means another process holds the lock, so the caller gets null rather than an
    // exception.
    if (errno == EWOULDBLOCK) return nullptr;
    UnavailableWithErrno(path, "cannot lock the file");
  }
  return std::unique_ptr<TSingleInstanceLock>(new TSingleInstanceLock(fd.Release()));
}

// Closing the descriptor releases the flock.
TSingleInstanceLock::~TSingleInstanceLock() { close(static_cast<int>(handle_)); }
