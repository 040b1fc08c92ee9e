#pragma once
// A whole regular file mapped read-only into memory, so that a reader can parse its bytes in
// place instead of copying them into a buffer first.
//
// At least kZeroPadding zero bytes are readable right after Text(), whatever the file's size
// (odd or a whole number of pages): a scanner may look a few bytes ahead, or stop at a zero,
// without checking the end first. The mapping is private and read-only: writes to the file made
// while it is mapped may or may not show, and a file truncated while mapped makes reads of the
// lost pages fault, as with any file mapping.
//
// Backends: linux/ maps the file into a reservation one page longer; windows/ maps a view when
// the file's last page leaves room for the padding and otherwise reads the file into a padded
// region of its own (a file mapping on Windows cannot reach past the file's end).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class MappedFile {
 public:
  static constexpr std::size_t kZeroPadding = 64;

  // The file at path mapped whole, or none when it cannot be mapped: it does not exist or cannot
  // be opened, it is not a regular file (a pipe, a device, a folder), it tells a size of 0 (empty,
  // or a /proc file whose size says nothing), or the system refuses the mapping. A caller then
  // reads the file as a stream, which reports why it cannot be opened.
  static std::optional<MappedFile> Open(const std::string& path);

  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  // The file's bytes, valid while this object holds the mapping. A moved-from object holds an
  // empty text, still followed by kZeroPadding zero bytes.
  std::string_view Text() const { return text_; }

 private:
  MappedFile(const char* region, std::size_t regionSize, std::size_t fileSize)
      : region_(region), regionSize_(regionSize), text_(region, fileSize) {}
  void Release() noexcept;

  const char* region_ = nullptr;  // the whole region, given back on destruction
  std::size_t regionSize_ = 0;
  std::string_view text_;
};
