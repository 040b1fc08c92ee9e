#include "platform/files/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <utility>

namespace {

// What a moved-from mapping shows: an empty text with its padding.
constexpr char kNoText[MappedFile::kZeroPadding] = {};

// A size of 0 is what /proc and /sys files tell whatever they hold, so only a stream reads them
// whole; an empty file reads the same either way.
bool IsMappable(const struct stat& status) { return S_ISREG(status.st_mode) && status.st_size > 0; }

}  // namespace

std::optional<MappedFile> MappedFile::Open(const std::string& path) {
  // Looked at before opening: opening a pipe, even briefly, would release a writer waiting for
  // its reader and then leave it writing into a pipe nobody reads.
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !IsMappable(status)) return std::nullopt;
  // Non-blocking, in case the name was replaced by a pipe in the meantime.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<MappedFile> mapping = Map(fd);
  // The mapping does not need the descriptor any more.
  close(fd);
  return mapping;
}

std::optional<MappedFile> MappedFile::Map(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || !IsMappable(status)) return std::nullopt;
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const auto fileSize = static_cast<std::size_t>(status.st_size);
  if (static_cast<unsigned long long>(status.st_size) > std::numeric_limits<std::size_t>::max() - 2 * page)
    return std::nullopt;
  // One page more than the file's pages: that page, and the tail of the file's last page, read
  // as zeros.
  const std::size_t regionSize = (fileSize + page - 1) / page * page + page;
  void* region = mmap(nullptr, regionSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (region == MAP_FAILED) return std::nullopt;
  // Populated at once: one call is cheaper than a fault per page while parsing.
  if (mmap(region, fileSize, PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_POPULATE, fd, 0) == MAP_FAILED) {
    munmap(region, regionSize);
    return std::nullopt;
  }
  return MappedFile(static_cast<const char*>(region), regionSize, fileSize);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : region_(std::exchange(other.region_, nullptr)),
      regionSize_(std::exchange(other.regionSize_, 0)),
      text_(std::exchange(other.text_, std::string_view(kNoText, 0))) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Release();
    region_ = std::exchange(other.region_, nullptr);
    regionSize_ = std::exchange(other.regionSize_, 0);
    text_ = std::exchange(other.text_, std::string_view(kNoText, 0));
  }
  return *this;
}

MappedFile::~MappedFile() { Release(); }

void MappedFile::Release() noexcept {
  if (region_ != nullptr) munmap(const_cast<char*>(region_), regionSize_);
}
