#pragma once
// A model file opened for reading: mapped into memory when it is a regular file, read through
// an std::ifstream otherwise (a pipe, a device, or a file the system will not map).
//
// Opening fails with EFOpenError, whose place is the file name: "File not found: \"NAME\"" when
// nothing has that name, "Cannot open file \"NAME\". REASON" otherwise (REASON is "Is a
// directory" for a folder, else the system's text for the error).
#include <fstream>
#include <istream>
#include <optional>
#include <string>

#include "platform/files/MappedFile.h"
#include "platform/files/MemoryStreamBuf.h"

class TModelFile {
 public:
  explicit TModelFile(const std::string& fileName);
  TModelFile(const TModelFile&) = delete;
  TModelFile& operator=(const TModelFile&) = delete;

  // The file's bytes in memory, or nullptr when the file is read as a stream.
  const MappedFile* Mapping() const { return mapping_ ? &*mapping_ : nullptr; }
  // The file's bytes from its start, for a mapped file too (read in place from the mapping).
  std::istream& Stream() { return mapping_ ? mappedStream_ : fileStream_; }

 private:
  std::optional<MappedFile> mapping_;
  MemoryStreamBuf mappedBytes_;
  std::istream mappedStream_{&mappedBytes_};
  std::ifstream fileStream_;
};
