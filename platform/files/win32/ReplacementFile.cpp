#include "platform/files/ReplacementFile.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kSuffixLength = 6;

// The C library's words where a POSIX system would say the same, so that a message reads alike
// on both systems; Windows' own text otherwise.
std::string Reason(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return std::strerror(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return std::strerror(EACCES);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return std::strerror(EEXIST);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return std::strerror(ENOSPC);
    default: break;
  }
  char text[256] = {};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                      text, sizeof text, nullptr);
  std::string reason(text, length);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) reason.pop_back();
  return reason.empty() ? "error " + std::to_string(error) : reason;
}

std::string SystemProblem(const std::string& what) { return what + " (" + Reason(GetLastError()) + ")"; }

std::size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

std::string FolderOf(const std::string& path) {
  const auto slash = LastSeparator(path);
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = LastSeparator(path);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

struct TargetFile {
  std::string path;
  bool exists = false;
};

// The file's own path, wherever links lead: a link made outside Windows (under Wine, a Unix link)
// shows no reparse point, so the final path is asked of every target. It comes back in the long
// form ("\\?\C:\...", "\\?\UNC\server\share\..."), which is given back as it is usually written.
// A file whose final path cannot be had is taken as named, unless it is a link.
std::string FinalPath(HANDLE file, const std::string& path, bool isLink) {
  char buffer[MAX_PATH * 2] = {};
  const DWORD length = GetFinalPathNameByHandleA(file, buffer, sizeof buffer, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length == 0 || length >= sizeof buffer) {
    if (isLink) throw EReplaceFileError(path, SystemProblem("is a link that cannot be followed"));
    return path;
  }
  const std::string final(buffer, length);
  if (final.rfind("\\\\?\\UNC\\", 0) == 0) return "\\" + final.substr(7);
  return final.rfind("\\\\?\\", 0) == 0 ? final.substr(4) : final;
}

// Pipes and devices are named for what they are, so that the user sees why nothing was written.
void RefuseAllButDiskFiles(HANDLE file, const std::string& path) {
  switch (GetFileType(file)) {
    case FILE_TYPE_DISK: return;
    case FILE_TYPE_PIPE: throw EReplaceFileError(path, "is a pipe, not a file; it was left alone");
    case FILE_TYPE_CHAR: throw EReplaceFileError(path, "is a device, not a file; it was left alone");
    default: throw EReplaceFileError(path, "is not a regular file; it was left alone");
  }
}

// Opened only to look (no read or write access), which even a pipe or a device allows without
// effect or wait; their attributes cannot be read by name (Wine answers "Invalid parameter").
TargetFile CheckedTarget(const std::string& path) {
  if (NameOf(path).empty()) throw EReplaceFileError(path, "names a folder, not a file");
  const Handle file(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (file.Get() == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {path, false};
    throw EReplaceFileError(path, "cannot be examined (" + Reason(error) + ")");
  }
  RefuseAllButDiskFiles(file.Get(), path);
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file.Get(), &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    throw EReplaceFileError(path, "is not a regular file; it was left alone");
  }
  if ((information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
    throw EReplaceFileError(path, "is read-only; it was left alone");
  const DWORD named = GetFileAttributesA(path.c_str());  // the link's own, where it is one
  const bool isLink = named != INVALID_FILE_ATTRIBUTES && (named & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  return {FinalPath(file.Get(), path, isLink), true};
}

bool IsTemporaryName(const std::string& name, const std::string& prefix) {
  return name.size() == prefix.size() + kSuffixLength && name.compare(0, prefix.size(), prefix) == 0 &&
         std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// A writer holds its temporary open without sharing until the rename, so Windows refuses to
// delete one that is being written; one that it deletes was left by a writer that died.
void RemoveAbandonedTemporaries(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string prefix = NameOf(target) + ReplacementFile::kTemporaryMark;
  WIN32_FIND_DATAA entry{};
  const HANDLE search = FindFirstFileA((folder + "\\" + prefix + "*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const bool plainFile = (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
    if (plainFile && IsTemporaryName(entry.cFileName, prefix)) DeleteFileA((folder + "\\" + entry.cFileName).c_str());
  } while (FindNextFileA(search, &entry));
  FindClose(search);
}

std::string RandomSuffix() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::string suffix;
  for (std::size_t i = 0; i < kSuffixLength; ++i) suffix += kAlphabet[random() % (sizeof kAlphabet - 1)];
  return suffix;
}

// Opened for writing and for the rename, shared with nobody: that is the temporary's lock.
HANDLE CreateLockedTemporary(const std::string& target, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target + ReplacementFile::kTemporaryMark + RandomSuffix();
    const HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return INVALID_HANDLE_VALUE;
}

// Renames the open file over target, replacing it.
bool RenameOver(HANDLE file, const std::string& target) {
  const int length = MultiByteToWideChar(CP_ACP, 0, target.c_str(), -1, nullptr, 0);
  if (length <= 0) return false;
  std::vector<BYTE> buffer(sizeof(FILE_RENAME_INFO) + static_cast<std::size_t>(length) * sizeof(WCHAR));
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = TRUE;
  rename->FileNameLength = static_cast<DWORD>((length - 1) * sizeof(WCHAR));
  MultiByteToWideChar(CP_ACP, 0, target.c_str(), -1, rename->FileName, length);
  return SetFileInformationByHandle(file, FileRenameInfo, rename, static_cast<DWORD>(buffer.size())) != 0;
}

}  // namespace

// Windows files have no permission bits: newFileMode is not used, and a replaced file keeps
// being writable (a read-only one is refused).
ReplacementFile::ReplacementFile(const std::string& path, unsigned /*newFileMode*/) : path_(path) {
  target_ = CheckedTarget(path).path;
  RemoveAbandonedTemporaries(target_);
  const HANDLE handle = CreateLockedTemporary(target_, temporary_);
  if (handle == INVALID_HANDLE_VALUE) {
    temporary_.clear();
    throw EReplaceFileError(path, SystemProblem("cannot make a new file in " + FolderOf(target_)));
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  file_ = fd < 0 ? nullptr : _fdopen(fd, "wb");
  if (file_ == nullptr) {
    const std::string problem = SystemProblem("cannot prepare a new file in " + FolderOf(target_));
    if (fd < 0) CloseHandle(handle);
    else _close(fd);
    Discard();
    throw EReplaceFileError(path, problem);
  }
}

ReplacementFile::~ReplacementFile() { Discard(); }

// Closed first: Windows deletes no file that is open without sharing.
void ReplacementFile::Discard() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) DeleteFileA(temporary_.c_str());
  temporary_.clear();
}

// The rename goes through the open handle, before the close that ends the lock.
void ReplacementFile::Commit() {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file_)));
  if (std::fflush(file_) != 0 || std::ferror(file_) != 0 || !FlushFileBuffers(handle)) {
    throw EReplaceFileError(path_, SystemProblem("cannot be written; it was left as it was"));
  }
  if (!RenameOver(handle, target_)) {
    throw EReplaceFileError(path_, SystemProblem("cannot be replaced; it was left as it was"));
  }
  temporary_.clear();
  std::fclose(file_);
  file_ = nullptr;
}
