#pragma once
// One model file read once and handed out from memory to every mesh that loads it: the 50 stars
// all load the same file, and each one parses it into a mesh of its own.
#include <istream>
#include <optional>
#include <string>

#include "platform/files/MemoryStreamBuf.h"

class TModelFileBytes {
 public:
  explicit TModelFileBytes(std::string path) : path_(std::move(path)) {}
  TModelFileBytes(const TModelFileBytes&) = delete;
  TModelFileBytes& operator=(const TModelFileBytes&) = delete;

  const std::string& Path() const { return path_; }
  // The file's bytes from their start. The first call reads the file, so that a file that cannot
  // be opened fails there as a mesh's own load would (EFOpenError, ModelFile.h); later calls
  // never touch the file again.
  std::istream& Stream();

 private:
  std::string path_;
  std::optional<std::string> bytes_;
  MemoryStreamBuf buffer_;
  std::istream stream_{&buffer_};
};
