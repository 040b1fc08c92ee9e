/*
 * Holds the shared steps behind the JPEG and PNG readers and writers. It reads a whole file into
 * memory within a size limit, and it validates an image's size, channel count and JPEG quality. It
 * also rethrows replacement-file errors as ImageError. The file readers load their bytes through
 * ReadWholeFile and decode them from memory. Writers validate with CheckImageForWriting and write
 * through OutputFile, whose Commit forwards to the replacement file.
 */
#include "platform/image/ImageIo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

ImageError::ImageError(const std::string& source, const std::string& problem)
    : std::runtime_error(source + ": " + problem), source_(source), problem_(problem) {}

namespace image_io {
namespace {

// Large enough for any JPEG or PNG within kMaxImageSide; bounds what a wrong path can make us read.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;

// errno is read here, so call this straight after the failing system call.
std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Closes the descriptor on every exit from ReadWholeFile, throws included; a negative value is
// held but never closed.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  FileDescriptor fd(OpenForReading(path));
  if (fd.Get() < 0) {
    // Formatted before is_directory runs, since that call may overwrite errno.
    const std::string problem = SystemError("cannot open file");
    // Windows will not open a folder as a file at all; say what it is, as elsewhere.
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) throw ImageError(path, "not a regular file");
    throw ImageError(path, problem);
  }
  struct stat status {};
  if (fstat(fd.Get(), &status) != 0) throw ImageError(path, SystemError("cannot examine file"));
  if (!S_ISREG(status.st_mode)) throw ImageError(path, "not a regular file");
  // 1 << 30 is 1 GiB; the check comes before the buffer is allocated.
  if (static_cast<std::uint64_t>(status.st_size) > kMaxFileBytes) throw ImageError(path, "file too large");

  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto got = read(fd.Get(), bytes.data() + done, bytes.size() - done);
    // A read interrupted by a signal is retried.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw ImageError(path, SystemError("cannot read file"));
    // The file shrank while we read it: keep what is there and let the decoder judge it.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  // Trims the buffer to what was actually read if the file shrank.
  bytes.resize(done);
  return bytes;
}

void CheckDimensions(std::uint64_t width, std::uint64_t height, const std::string& source) {
  // Zero-sized images are refused; a side of exactly 16384 passes, but 16385 does not.
  if (width == 0 || height == 0) {
    throw ImageError(source, "image has no pixels (" + std::to_string(width) + " x " +
                                 std::to_string(height) + ")");
  }
  if (width > kMaxImageSide || height > kMaxImageSide) {
    throw ImageError(source, "image too large (" + std::to_string(width) + " x " +
                                 std::to_string(height) + ", at most " +
                                 std::to_string(kMaxImageSide) + " per side)");
  }
}

void CheckJpegQuality(int quality, const std::string& path) {
  if (quality < 1 || quality > 100) {
    throw ImageError(path, "JPEG quality " + std::to_string(quality) + " is outside 1..100");
  }
}

void CheckImageForWriting(const Image& image, const std::string& path, const char* format,
                          std::initializer_list<int> allowedChannels) {
  // Checked before the casts below, which would turn -1 into a huge value and report it as too
  // large.
  if (image.width < 0 || image.height < 0) {
    throw ImageError(path, "negative image size");
  }
  CheckDimensions(static_cast<std::uint64_t>(image.width), static_cast<std::uint64_t>(image.height),
                  path);
  if (std::find(allowedChannels.begin(), allowedChannels.end(), image.channels) ==
      allowedChannels.end()) {
    throw ImageError(path, "cannot write a " + std::to_string(image.channels) + "-channel image as " +
                               format);
  }
  // After CheckDimensions this is at most 16384 x 16384 x 4 = 1,073,741,824 bytes, so the product
  // fits even a 32-bit size_t.
  const std::size_t expected = static_cast<std::size_t>(image.width) *
                               static_cast<std::size_t>(image.height) *
                               static_cast<std::size_t>(image.channels);
  if (image.pixels.size() != expected) {
    throw ImageError(path, "image has " + std::to_string(image.pixels.size()) +
                               " pixel bytes, its size calls for " + std::to_string(expected));
  }
}

// New pictures get the usual mode of a new file (0666 less the umask), as any program's output.
OutputFile::OutputFile(const std::string& path) {
  // Errors from the replacement file are rethrown as ImageError, so callers catch one type.
  try {
    file_ = std::make_unique<ReplacementFile>(path, 0666);
  } catch (const EReplaceFileError& error) {
    throw ImageError(error.Path(), error.Problem());
  }
}

void OutputFile::Commit() {
  try {
    // The same translation applies to a failure while committing.
    file_->Commit();
  } catch (const EReplaceFileError& error) {
    throw ImageError(error.Path(), error.Problem());
  }
}

}  // namespace image_io

// The probe's temporary goes with it.
void CheckWritableTarget(const std::string& path) { image_io::OutputFile probe(path); }

Image WithoutAlpha(const Image& rgba) {
  Image rgb{rgba.width, rgba.height, 3, {}};
  rgb.pixels.reserve(rgba.pixels.size() / 4 * 3);
  // Writing i + 3 < size rather than i < size - 3 avoids unsigned wrap-around on an empty image.
  // Eight bytes (two pixels) give 6, and a trailing partial pixel of fewer than 4 bytes is
  // dropped.
  for (std::size_t i = 0; i + 3 < rgba.pixels.size(); i += 4)
    rgb.pixels.insert(rgb.pixels.end(), rgba.pixels.begin() + static_cast<long>(i),
                      rgba.pixels.begin() + static_cast<long>(i) + 3);
  return rgb;
}

Image ReadJpegFile(const std::string& path) {
  // The path doubles as the decoder's source name, so its errors begin with the path.
  const std::vector<std::uint8_t> bytes = image_io::ReadWholeFile(path);
  return ReadJpegMemory(bytes.data(), bytes.size(), path);
}

Image ReadPngFile(const std::string& path) {
  const std::vector<std::uint8_t> bytes = image_io::ReadWholeFile(path);
  return ReadPngMemory(bytes.data(), bytes.size(), path);
}
