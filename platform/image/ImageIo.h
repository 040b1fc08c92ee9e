#pragma once
// What the JPEG and PNG codecs share: reading a whole file, checking sizes before allocating,
// and writing a file that disappears again if the write fails. Every failure is an ImageError.
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/image/Image.h"

namespace image_io {

// The whole content of a regular file.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

// A file descriptor open for reading bytes as they are, not inherited by child processes; -1 with
// errno set when the file cannot be opened. Each backend opens its own way.
int OpenForReading(const std::string& path);

// Throws unless 1 <= width, height <= kMaxImageSide. Takes wide integers so a decoder's header
// field (unsigned, possibly 32-bit) is checked before any narrowing.
void CheckDimensions(std::uint64_t width, std::uint64_t height, const std::string& source);

// Throws unless image has a valid size, one of allowedChannels, and exactly the pixel bytes that
// its size and channels call for. format names the file type in the message ("PNG").
void CheckImageForWriting(const Image& image, const std::string& path, const char* format,
                          std::initializer_list<int> allowedChannels);

// Throws unless 1 <= quality <= 100.
void CheckJpegQuality(int quality, const std::string& path);

// A file opened for binary writing. Unless Commit() succeeds, the file is removed again when this
// object goes away, so a failed encode leaves nothing half-written behind.
class OutputFile {
 public:
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::FILE* Get() const { return file_; }
  // Flushes and closes; throws if any write failed.
  void Commit();

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
};

}  // namespace image_io
