#pragma once
// A read-only stream buffer over bytes in memory, so that an std::istream reads them in place
// (C++20 has no std::spanstream). Reading, gcount, tellg and seekg behave as with an
// std::istringstream holding the same bytes; it cannot be written to or put back into.
//
// The bytes are not owned: the caller keeps them alive and unchanged while the buffer is used.
#include <streambuf>
#include <string_view>

class MemoryStreamBuf : public std::streambuf {
 public:
  MemoryStreamBuf() = default;
  explicit MemoryStreamBuf(std::string_view bytes) { Reset(bytes); }

  // Reads bytes from their start from now on.
  void Reset(std::string_view bytes);

 protected:
  int_type underflow() override;
  std::streamsize xsgetn(char_type* into, std::streamsize count) override;
  // Only the input position exists; a position outside 0 .. size fails with pos_type(-1) and
  // leaves the position where it was.
  pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
};
