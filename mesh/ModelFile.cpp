#include "mesh/ModelFile.h"

#include <algorithm>
#include <cerrno>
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
// stream, as the mapping leaves it; so is one that changes size while it is read.
bool TModelFile::ReadWhole(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary | std::ios::ate);
  if (!in.is_open()) return false;
  const std::streamoff size = in.tellg();
  if (size <= 0 || static_cast<std::size_t>(size) > kReadWholeLimit || !in.seekg(0)) return false;
  wholeFile_ = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size) + kZeroPadding);
  std::fill_n(wholeFile_.get() + size, kZeroPadding, '\0');
  if (!in.read(wholeFile_.get(), size) || in.peek() != std::ifstream::traits_type::eof()) {
    wholeFile_.reset();
    return false;
  }
  wholeFileSize_ = static_cast<std::size_t>(size);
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
