#include "platform/files/MappedFile.h"

#include <windows.h>

#include <algorithm>
#include <limits>

namespace {

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (IsOpen()) CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool IsOpen() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

std::size_t PageSize() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  return info.dwPageSize;
}

// The size of a regular file on a disk; none for devices, pipes, folders and empty files.
std::optional<std::size_t> MappableSize(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information{};
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !GetFileSizeEx(file, &size) ||
      size.QuadPart <= 0)
    return std::nullopt;
  if (static_cast<unsigned long long>(size.QuadPart) > std::numeric_limits<std::size_t>::max() - 2 * PageSize())
    return std::nullopt;
  return static_cast<std::size_t>(size.QuadPart);
}

// A view of the whole file: the system fills the rest of its last page with zeros.
const char* MapView(HANDLE file) {
  const FileHandle mapping(CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr));
  if (!mapping.IsOpen()) return nullptr;
  // The view keeps the mapping object alive after its handle is closed.
  return static_cast<const char*>(MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 0));
}

// The file read into fresh pages, which come zeroed, one page longer than the file's pages.
char* ReadIntoPaddedRegion(HANDLE file, std::size_t fileSize, std::size_t regionSize) {
  auto* region = static_cast<char*>(VirtualAlloc(nullptr, regionSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  if (region == nullptr) return nullptr;
  std::size_t done = 0;
  while (done < fileSize) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(fileSize - done, 1u << 30));
    DWORD got = 0;
    // A file that shrank since its size was read is left to the stream reader.
    if (!ReadFile(file, region + done, chunk, &got, nullptr) || got == 0) {
      VirtualFree(region, 0, MEM_RELEASE);
      return nullptr;
    }
    done += got;
  }
  DWORD previous = 0;
  VirtualProtect(region, regionSize, PAGE_READONLY, &previous);
  return region;
}

bool IsView(const char* region) {
  MEMORY_BASIC_INFORMATION information{};
  return VirtualQuery(region, &information, sizeof information) != 0 && information.Type == MEM_MAPPED;
}

}  // namespace

std::optional<MappedFile> MappedFile::Open(const std::string& path) {
  // Shared for writing and deleting too, like a POSIX open: another program may go on with
  // the file while we read it.
  const FileHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsOpen()) return std::nullopt;
  const std::optional<std::size_t> fileSize = MappableSize(file.Get());
  if (!fileSize) return std::nullopt;
  const std::size_t page = PageSize();
  const std::size_t pagesSize = (*fileSize + page - 1) / page * page;
  if (pagesSize - *fileSize >= kZeroPadding) {
    const char* view = MapView(file.Get());
    if (view == nullptr) return std::nullopt;
    return MappedFile(view, pagesSize, *fileSize);
  }
  const std::size_t regionSize = pagesSize + page;
  const char* region = ReadIntoPaddedRegion(file.Get(), *fileSize, regionSize);
  if (region == nullptr) return std::nullopt;
  return MappedFile(region, regionSize, *fileSize);
}

void MappedFile::Release() noexcept {
  if (region_ == nullptr) return;
  if (IsView(region_))
    UnmapViewOfFile(region_);
  else
    VirtualFree(const_cast<char*>(region_), 0, MEM_RELEASE);
}
