#include "platform/files/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>

namespace {

// A size of 0 is what /proc and /sys files tell whatever they hold, so only a stream reads them
// whole; an empty file reads the same either way.
bool IsMappable(const struct stat& status) { return S_ISREG(status.st_mode) && status.st_size > 0; }

struct Region {
  void* start;
  std::size_t size;
  std::size_t fileSize;
};

// The file open as fd, which stays open and the caller's.
std::optional<Region> Map(int fd) {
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
  return Region{region, regionSize, fileSize};
}

}  // namespace

std::optional<MappedFile> MappedFile::Open(const std::string& path) {
  // Looked at before opening: opening a pipe, even briefly, would release a writer waiting for
  // its reader and then leave it writing into a pipe nobody reads.
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !IsMappable(status)) return std::nullopt;
  // Non-blocking, in case the name was replaced by a pipe in the meantime.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  const std::optional<Region> region = Map(fd);
  // The mapping does not need the descriptor any more.
  close(fd);
  if (!region) return std::nullopt;
  return MappedFile(static_cast<const char*>(region->start), region->size, region->fileSize);
}

void MappedFile::Release() noexcept {
  if (region_ != nullptr) munmap(const_cast<char*>(region_), regionSize_);
}
