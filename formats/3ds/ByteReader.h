#pragma once
// A bounded little-endian cursor over bytes of a 3DS file.
//
// Every getter checks the bytes it needs against the end of its range and throws EReadError
// (carrying the file offset where the read was attempted) instead of reading past it; a
// sub-range for a chunk never reaches outside its parent range. Offsets are file offsets: a
// reader knows the file offset of the first byte of its range. The bytes are not owned: the
// caller keeps them alive as long as the reader is used.
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "mesh/MeshErrors.h"

static_assert(std::endian::native == std::endian::little,
              "ByteReader copies little-endian file data straight into memory");

// The stream ended inside a header or a fixed-size payload: "Stream read error", at "offset N".
class EReadError : public EMeshError {
 public:
  explicit EReadError(std::uint64_t offset)
      : EMeshError("Stream read error", "offset " + std::to_string(offset)), offset_(offset) {}
  // File offset of the read that did not fit.
  std::uint64_t Offset() const { return offset_; }

 private:
  std::uint64_t offset_;
};

class ByteReader {
 public:
  ByteReader() = default;
  // bytes: the range to read; fileOffset: the file offset of bytes[0].
  explicit ByteReader(std::span<const std::uint8_t> bytes, std::uint64_t fileOffset = 0)
      : bytes_(bytes), fileOffset_(fileOffset) {}

  std::size_t Size() const { return bytes_.size(); }
  std::size_t Position() const { return position_; }
  std::size_t Remaining() const { return bytes_.size() - position_; }
  bool AtEnd() const { return position_ == bytes_.size(); }
  std::uint64_t FileOffset() const { return fileOffset_ + position_; }

  // Moves to a position within the range (the end included).
  void Seek(std::size_t position) {
    if (position > bytes_.size()) throw EReadError(fileOffset_ + bytes_.size());
    position_ = position;
  }
  void Skip(std::size_t count) {
    Require(count);
    position_ += count;
  }

  std::uint8_t U8() { return Get<std::uint8_t>(); }
  std::uint16_t U16() { return Get<std::uint16_t>(); }
  std::int16_t I16() { return Get<std::int16_t>(); }
  std::uint32_t U32() { return Get<std::uint32_t>(); }
  std::int32_t I32() { return Get<std::int32_t>(); }
  float F32() { return Get<float>(); }

  // The bytes up to the next zero byte, which is consumed; a string that reaches the end of the
  // range without one ends there (no error).
  std::string CString() {
    if (AtEnd()) return {};
    const std::uint8_t* begin = bytes_.data() + position_;
    const void* zero = std::memchr(begin, 0, Remaining());
    const std::size_t length = zero ? static_cast<const std::uint8_t*>(zero) - begin : Remaining();
    position_ += length + (zero ? 1 : 0);
    return std::string(reinterpret_cast<const char*>(begin), length);
  }

  // count items copied in one block; the count is checked against the bytes left before anything
  // is allocated.
  template <typename T>
  std::vector<T> Array(std::size_t count) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (count > Remaining() / sizeof(T)) throw EReadError(FileOffset());
    std::vector<T> items(count);
    if (count != 0) std::memcpy(items.data(), bytes_.data() + position_, count * sizeof(T));
    position_ += count * sizeof(T);
    return items;
  }

  // A reader over the next length bytes, cut to this reader's end; this reader does not move.
  ByteReader Sub(std::size_t length) const {
    const std::size_t cut = length < Remaining() ? length : Remaining();
    return ByteReader(bytes_.subspan(position_, cut), FileOffset());
  }

 private:
  void Require(std::size_t count) const {
    if (count > Remaining()) throw EReadError(FileOffset());
  }
  template <typename T>
  T Get() {
    Require(sizeof(T));
    T value;
    std::memcpy(&value, bytes_.data() + position_, sizeof(T));
    position_ += sizeof(T);
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  std::uint64_t fileOffset_ = 0;
  std::size_t position_ = 0;
};
