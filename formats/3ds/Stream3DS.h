#pragma once
// Seekable sources of a 3DS file's bytes. The reader reads every chunk header once at load and
// each payload when it is asked for, so it keeps using its source until the next load.
#include <cstdint>
#include <istream>
#include <span>
#include <vector>

class TStream3DS {
 public:
  virtual ~TStream3DS() = default;
  virtual std::uint64_t Size() const = 0;
  // Copies count bytes starting at offset into into; throws EReadError when they are not all
  // there.
  virtual void ReadAt(std::uint64_t offset, void* into, std::size_t count) = 0;
};

// Bytes in memory, not owned: the caller keeps them alive while the stream is used.
class TMemoryStream3DS : public TStream3DS {
 public:
  explicit TMemoryStream3DS(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  void ReadAt(std::uint64_t offset, void* into, std::size_t count) override;

 private:
  std::span<const std::uint8_t> bytes_;
};

// The rest of a seekable std::istream from its current position, which becomes offset 0. Small
// reads are served from a window of the stream, so reading headers one after another costs few
// stream reads; large reads (arrays) go straight into their destination. A stream whose position
// cannot be told holds no bytes.
class TIStream3DS : public TStream3DS {
 public:
  explicit TIStream3DS(std::istream& stream);
  std::uint64_t Size() const override { return size_; }
  void ReadAt(std::uint64_t offset, void* into, std::size_t count) override;

 private:
  static constexpr std::size_t kWindow = 64 * 1024;
  void ReadFromStream(std::uint64_t offset, char* into, std::size_t count);

  std::istream& stream_;
  std::istream::pos_type start_;
  std::uint64_t size_ = 0;
  std::vector<char> window_;
  std::uint64_t windowStart_ = 0;
};
