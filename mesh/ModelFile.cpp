#include "mesh/ModelFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "mesh/MeshErrors.h"

namespace {

[[noreturn]] void ThrowCannotOpen(const std::string& fileName, const std::string& reason) {
  throw EFOpenError("Cannot open file \"" + fileName + "\". " + reason, fileName);
}

}  // namespace

TModelFile::TModelFile(const std::string& fileName) {
  std::error_code error;
  const std::filesystem::file_type type = std::filesystem::status(fileName, error).type();
  if (type == std::filesystem::file_type::not_found)
    throw EFOpenError("File not found: \"" + fileName + "\"", fileName);
  if (type == std::filesystem::file_type::directory) ThrowCannotOpen(fileName, "Is a directory");
  if (type == std::filesystem::file_type::regular && ReadWhole(fileName)) return;
  mapping_ = MappedFile::Open(fileName);
  if (mapping_) return;
  fileStream_.emplace(fileName, std::ios::binary);
  if (!fileStream_->is_open()) ThrowCannotOpen(fileName, std::strerror(errno));
}

// A file that tells a size of 0 (empty, or a /proc file whose size says nothing) is left to the
// stream, as the mapping leaves it; so is one that changes size while it is read. C stdio rather
// than an std::ifstream: a file stream builds the C++ locale with all its facets first, which
// costs a small file's whole process more than its reading.
bool TModelFile::ReadWhole(const std::string& fileName) {
  const std::unique_ptr<std::FILE, decltype(&std::fclose)> in(std::fopen(fileName.c_str(), "rb"), &std::fclose);
  if (!in || std::fseek(in.get(), 0, SEEK_END) != 0) return false;
  const long size = std::ftell(in.get());
  if (size <= 0 || static_cast<unsigned long>(size) > kReadWholeLimit || std::fseek(in.get(), 0, SEEK_SET) != 0)
    return false;
  const auto byteCount = static_cast<std::size_t>(size);
  wholeFile_ = std::make_unique_for_overwrite<char[]>(byteCount + kZeroPadding);
  std::fill_n(wholeFile_.get() + byteCount, kZeroPadding, '\0');
  if (std::fread(wholeFile_.get(), 1, byteCount, in.get()) != byteCount || std::fgetc(in.get()) != EOF) {
    wholeFile_.reset();
    return false;
  }
  wholeFileSize_ = byteCount;
  return true;
}

std::optional<std::string_view> TModelFile::Bytes() const {
  if (wholeFile_) return std::string_view(wholeFile_.get(), wholeFileSize_);
  if (mapping_) return mapping_->Text();
  return std::nullopt;
}

std::istream& TModelFile::Stream() {
  const std::optional<std::string_view> bytes = Bytes();
  if (!bytes) return *fileStream_;
  if (!mappedStream_) mappedStream_.emplace(*bytes);
  return mappedStream_->stream;
}
