#include "platform/files/ReplacementFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/files/posix/TemporaryCleanup.h"

namespace {

constexpr std::size_t kSuffixLength = 6;

std::string SystemProblem(const std::string& what) { return what + " (" + std::strerror(errno) + ")"; }

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct TargetFile {
  std::string path;
  bool exists = false;
  unsigned permissions = 0;
  uid_t owner = 0;
  gid_t group = 0;
};

bool ReadOnlyForUs(const struct stat& info, const std::string& path) {
  if (info.st_uid == geteuid()) return (info.st_mode & S_IWUSR) == 0;
  return access(path.c_str(), W_OK) != 0;
}

// Where a link leads, when that is a regular file of ours; the caller checks the rest.
std::string LinkTarget(const std::string& path, struct stat& info) {
  const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  if (!resolved || stat(resolved.get(), &info) != 0) {
    throw EReplaceFileError(path, SystemProblem("is a link to no file that can be written"));
  }
  if (S_ISREG(info.st_mode) && info.st_uid != geteuid()) {
    throw EReplaceFileError(path, std::string("is a link to ") + resolved.get() + ", a file of another user");
  }
  return resolved.get();
}

// Pipes and devices are named for what they are, so that the user sees why nothing was written.
std::string NotAFile(mode_t mode) {
  if (S_ISFIFO(mode)) return "is a pipe, not a file; it was left alone";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file; it was left alone";
  return "is not a regular file; it was left alone";
}

// The lstat before any open is what keeps a FIFO or a device from ever being opened.
TargetFile CheckedTarget(const std::string& path) {
  if (NameOf(path).empty()) throw EReplaceFileError(path, "names a folder, not a file");
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) throw EReplaceFileError(path, SystemProblem("cannot be examined"));
    return {path, false, 0, 0, 0};
  }
  const std::string target = S_ISLNK(info.st_mode) ? LinkTarget(path, info) : path;
  if (!S_ISREG(info.st_mode)) throw EReplaceFileError(path, NotAFile(info.st_mode));
  if (ReadOnlyForUs(info, target)) throw EReplaceFileError(path, "is read-only; it was left alone");
  return {target, true, static_cast<unsigned>(info.st_mode & 07777), info.st_uid, info.st_gid};
}

bool IsTemporaryName(const std::string& name, const std::string& prefix) {
  return name.size() == prefix.size() + kSuffixLength && name.compare(0, prefix.size(), prefix) == 0 &&
         std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A regular file of ours under name, not followed through a link.
bool OurRegularFile(int folder, const char* name, struct stat& info) {
  return fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
}

// A writer holds the lock on its temporary until the rename, so a temporary whose lock is free
// was left by a writer that died. Nothing but a regular file of ours is opened, and it goes only
// while it is still under that name.
void RemoveIfAbandoned(int folder, const char* name) {
  struct stat named {}, opened {}, locked {};
  if (!OurRegularFile(folder, name, named)) return;
  const int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  if (fstat(fd, &opened) == 0 && SameFile(opened, named) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      OurRegularFile(folder, name, locked) && SameFile(locked, opened)) {
    unlinkat(folder, name, 0);
  }
  close(fd);
}

void RemoveAbandonedTemporaries(const std::string& target) {
  DIR* folder = opendir(FolderOf(target).c_str());
  if (folder == nullptr) return;
  const std::string prefix = NameOf(target) + ReplacementFile::kTemporaryMark;
  while (const dirent* entry = readdir(folder)) {
    if (IsTemporaryName(entry->d_name, prefix)) RemoveIfAbandoned(dirfd(folder), entry->d_name);
  }
  closedir(folder);
}

std::string RandomSuffix() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[kSuffixLength] = {};
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(std::rand());
  }
  std::string suffix;
  for (const unsigned char b : bytes) suffix += kAlphabet[b % (sizeof kAlphabet - 1)];
  return suffix;
}

// A cleaner may take a fresh temporary's lock before its writer does and remove it; the writer
// then sees the lock taken or the file unlinked and makes another. The name is registered for
// removal by a termination signal before the file exists, and stays registered while it does.
int CreateLockedTemporary(const std::string& target, unsigned mode, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target + ReplacementFile::kTemporaryMark + RandomSuffix();
    temporary_cleanup::Register(name);
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    const int openError = errno;
    if (fd >= 0) {
      struct stat info {};
      const bool lockTaken = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
      if (!lockTaken && fstat(fd, &info) == 0 && info.st_nlink > 0) return fd;
      close(fd);
    }
    temporary_cleanup::Forget(name);
    if (fd < 0 && openError != EEXIST) {
      errno = openError;
      return -1;
    }
  }
  errno = EEXIST;
  return -1;
}

// The replaced file's owner and group stay when the process may give them (as root); otherwise
// the new file is the writer's, as any new file is. The permission bits come after the owner: a
// change of owner clears the set-user-ID bits.
bool TakeOverOwnerAndMode(int fd, const TargetFile& target) {
  if (target.owner != geteuid() || target.group != getegid()) {
    [[maybe_unused]] const int given = fchown(fd, target.owner, target.group);
  }
  return fchmod(fd, target.permissions) == 0;
}

void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

ReplacementFile::ReplacementFile(const std::string& path, unsigned newFileMode) : path_(path) {
  const TargetFile target = CheckedTarget(path);
  target_ = target.path;
  RemoveAbandonedTemporaries(target_);
  const int fd = CreateLockedTemporary(target_, target.exists ? 0600 : newFileMode, temporary_);
  if (fd < 0) {
    temporary_.clear();
    throw EReplaceFileError(path, SystemProblem("cannot make a new file in " + FolderOf(target_)));
  }
  file_ = fdopen(fd, "wb");
  if (file_ == nullptr || (target.exists && !TakeOverOwnerAndMode(fd, target))) {
    const std::string problem = SystemProblem("cannot prepare a new file in " + FolderOf(target_));
    if (file_ == nullptr) close(fd);
    Discard();
    throw EReplaceFileError(path, problem);
  }
}

ReplacementFile::~ReplacementFile() { Discard(); }

void ReplacementFile::Discard() {
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    temporary_cleanup::Forget(temporary_);
  }
  temporary_.clear();
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

// The rename comes before the close: closing drops the lock that keeps cleaners away.
void ReplacementFile::Commit() {
  if (std::fflush(file_) != 0 || std::ferror(file_) != 0 || fsync(fileno(file_)) != 0) {
    const std::string problem = SystemProblem("cannot be written; it was left as it was");
    throw EReplaceFileError(path_, problem);
  }
  if (rename(temporary_.c_str(), target_.c_str()) != 0) {
    throw EReplaceFileError(path_, SystemProblem("cannot be replaced; it was left as it was"));
  }
  temporary_cleanup::Forget(temporary_);
  temporary_.clear();
  std::fclose(file_);
  file_ = nullptr;
  SyncFolder(FolderOf(target_));
}
