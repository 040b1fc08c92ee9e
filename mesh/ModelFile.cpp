#include "mesh/ModelFile.h"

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
  mapping_ = MappedFile::Open(fileName);
  if (mapping_) {
    mappedBytes_.Reset(mapping_->Text());
    return;
  }
  fileStream_.open(fileName, std::ios::binary);
  if (!fileStream_.is_open()) ThrowCannotOpen(fileName, std::strerror(errno));
}
