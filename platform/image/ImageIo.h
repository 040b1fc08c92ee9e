#pragma once
// What the JPEG and PNG codecs share: reading a whole file, checking sizes before allocating,
// and writing a file that replaces its target only when complete. Every failure is an ImageError.
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/ReplacementFile.h"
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

// A ReplacementFile for an image: path keeps its old content (or stays absent) unless Commit()
// succeeds, and a path that is not a regular file is refused before anything is written.
class OutputFile {
 public:
  explicit OutputFile(const std::string& path);

  std::FILE* Get() const { return file_->Get(); }
  // Puts the new file in place; throws if any write failed.
  void Commit();

 private:
  std::unique_ptr<ReplacementFile> file_;
};

}  // namespace image_io
