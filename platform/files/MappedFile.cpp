#include "platform/files/MappedFile.h"

#include <utility>

namespace {

// What a moved-from mapping shows: an empty text with its padding. All zeros, so its view as a
// C string is empty and still points at the padding.
constexpr char kNoText[MappedFile::kZeroPadding] = {};
constexpr std::string_view kEmptyText(kNoText);

}  // namespace

MappedFile::MappedFile(MappedFile&& other) noexcept
    : region_(std::exchange(other.region_, nullptr)),
      regionSize_(std::exchange(other.regionSize_, 0)),
      text_(std::exchange(other.text_, kEmptyText)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Release();
    region_ = std::exchange(other.region_, nullptr);
    regionSize_ = std::exchange(other.regionSize_, 0);
    text_ = std::exchange(other.text_, kEmptyText);
  }
  return *this;
}

MappedFile::~MappedFile() { Release(); }
