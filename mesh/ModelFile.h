#pragma once
// A model file opened for reading: a regular file is held in memory, read whole when it is small
// and mapped when it is large; any other file (a pipe, a device, a file the system will not map)
// is read through an std::ifstream. Mapping and unmapping cost system work that reading a small
// file whole does not: on a virtual machine, ten times the read of a 60 KB file.
//
// Opening fails with EFOpenError, whose place is the file name: "File not found: \"NAME\"" when
// nothing has that name, "Cannot open file \"NAME\". REASON" otherwise (REASON is "Is a
// directory" for a folder, else the system's text for the error).
#include <fstream>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/MappedFile.h"
#include "platform/files/MemoryStreamBuf.h"

class TModelFile {
 public:
  explicit TModelFile(const std::string& fileName);
  TModelFile(const TModelFile&) = delete;
  TModelFile& operator=(const TModelFile&) = delete;

  // Regular files of at most this many bytes are read whole; larger ones are mapped.
  static constexpr std::size_t kReadWholeLimit = std::size_t{1} << 20;
  // Zero bytes readable after Bytes(), for readers that look ahead.
  static constexpr std::size_t kZeroPadding = MappedFile::kZeroPadding;

  // The file's bytes in memory, followed by kZeroPadding zero bytes; none when the file is read
  // as a stream.
  std::optional<std::string_view> Bytes() const;
  // The file's bytes from its start, for a mapped file too (read in place from the mapping).
  std::istream& Stream();

 private:
  // A stream over the bytes in memory, made only for a reader that asks for one: most read the
  // bytes themselves, and a stream's set-up costs a small file's load a tenth of its time.
  struct MappedStream {
    explicit MappedStream(std::string_view bytes) : buffer(bytes) {}
    MemoryStreamBuf buffer;
    std::istream stream{&buffer};
  };

  bool ReadWhole(const std::string& fileName);

  std::optional<MappedFile> mapping_;
  std::unique_ptr<char[]> wholeFile_;  // padded
  std::size_t wholeFileSize_ = 0;
  std::optional<MappedStream> mappedStream_;
  std::optional<std::ifstream> fileStream_;
};
