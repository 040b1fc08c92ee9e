/*
 * Implements the bounded cursor's out-of-line steps: the constructor clamps its range to the
 * stream, Seek and Read check bounds before the stream is touched, and CString scans for its
 * terminator in blocks.
 */
#include "formats/3ds/ByteReader.h"

#include <algorithm>

#include "formats/3ds/Stream3DS.h"

ByteReader::ByteReader(TStream3DS& stream, std::uint64_t begin, std::uint64_t end) : stream_(&stream) {
  // End is clamped before begin, so begin never passes end: a range 40..50 over a 30-byte stream
  // becomes the empty range 30..30.
  end_ = std::min(end, stream.Size());
  begin_ = position_ = std::min(begin, end_);
}

void ByteReader::Seek(std::size_t position) {
  if (position > Size()) throw EReadError(end_);
  position_ = begin_ + position;
}

void ByteReader::Read(void* into, std::size_t count) {
  Require(count);
  stream_->ReadAt(position_, into, count);
  position_ += count;
}

// Names are short: read a small block at a time and look for the zero in it.
std::string ByteReader::CString() {
  std::string text;
  char block[64];
  while (!AtEnd()) {
    const std::size_t count = std::min(sizeof block, Remaining());
    stream_->ReadAt(position_, block, count);
    const void* zero = std::memchr(block, 0, count);
    const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - block) : count;
    text.append(block, length);
    position_ += length;
    if (zero) {
      ++position_;
      break;
    }
  }
  return text;
}
