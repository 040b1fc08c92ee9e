#pragma once
// A bounded little-endian cursor over a range of a 3DS file's bytes.
//
// Every getter checks the bytes it needs against the end of its range and throws EReadError
// (carrying the file offset where the read was attempted) instead of reading past it; a
// sub-range for a chunk never reaches outside its parent range. Positions are relative to the
// range; FileOffset() is where the cursor stands in the file. The stream is not owned.
#include <bit>
#include <cstdint>
#include <cstring>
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

class TStream3DS;

class ByteReader {
 public:
  // The range begin .. end (file offsets, end cut to the stream's size) of stream.
  ByteReader(TStream3DS& stream, std::uint64_t begin, std::uint64_t end);

  std::size_t Size() const { return static_cast<std::size_t>(end_ - begin_); }
  std::size_t Position() const { return static_cast<std::size_t>(position_ - begin_); }
  std::size_t Remaining() const { return static_cast<std::size_t>(end_ - position_); }
  bool AtEnd() const { return position_ == end_; }
  std::uint64_t FileOffset() const { return position_; }

  // Moves to a position within the range (the end included).
  void Seek(std::size_t position);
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
  std::string CString();

  // count items read in one block; the count is checked against the bytes left before anything
  // is allocated.
  template <typename T>
  std::vector<T> Array(std::size_t count) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (count > Remaining() / sizeof(T)) throw EReadError(FileOffset());
    std::vector<T> items(count);
    Read(items.data(), count * sizeof(T));
    return items;
  }

 private:
  void Require(std::size_t count) const {
    if (count > Remaining()) throw EReadError(FileOffset());
  }
  void Read(void* into, std::size_t count);
  template <typename T>
  T Get() {
    T value;
    Read(&value, sizeof(T));
    return value;
  }

  TStream3DS* stream_;
  std::uint64_t begin_, end_, position_;
};
