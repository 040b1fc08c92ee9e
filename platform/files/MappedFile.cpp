#include "platform/files/MappedFile.h"

#include <utility>

namespace {

// What a moved-from mapping shows: an empty text with its padding.
constexpr char kNoText[MappedFile::kZeroPadding] = {};

}  // namespace

MappedFile::MappedFile(MappedFile&& other) noexcept
    : region_(std::exchange(other.region_, nullptr)),
      regionSize_(std::exchange(other.regionSize_, 0)),
      text_(std::exchange(other.text_, std::string_view(kNoText, 0))) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Release();
    region_ = std::exchange(other.region_, nullptr);
    regionSize_ = std::exchange(other.regionSize_, 0);
    text_ = std::exchange(other.text_, std::string_view(kNoText, 0));
  }
  return *this;
}

MappedFile::~MappedFile() { Release(); }
