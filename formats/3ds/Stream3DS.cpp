/*
 * These are the two byte sources. The memory source checks bounds and copies, while the istream
 * source serves small reads from a cached window of up to 64 KiB and sends large ones straight to
 * their destination. Both throw EReadError at the offset where the bytes run out.
 */
#include "formats/3ds/Stream3DS.h"

#include <algorithm>
#include <cstring>

#include "formats/3ds/ByteReader.h"

void TMemoryStream3DS::ReadAt(std::uint64_t offset, void* into, std::size_t count) {
  // Testing count against the bytes left, rather than adding it to offset, cannot overflow; the
  // offset reported is clamped to the size.
  if (offset > bytes_.size() || count > bytes_.size() - offset) throw EReadError(std::min<std::uint64_t>(offset, bytes_.size()));
  if (count != 0) std::memcpy(into, bytes_.data() + offset, count);
}

TIStream3DS::TIStream3DS(std::istream& stream) : stream_(stream), start_(stream.tellg()) {
  // When the position cannot be told or the seek to the end fails, size_ stays 0, so every read of
  // one byte or more throws.
  if (start_ == std::istream::pos_type(-1) || !stream_.seekg(0, std::ios::end)) return;
  const std::streamoff size = stream_.tellg() - start_;
  size_ = size > 0 ? static_cast<std::uint64_t>(size) : 0;
}

void TIStream3DS::ReadAt(std::uint64_t offset, void* into, std::size_t count) {
  if (offset > size_ || count > size_ - offset) throw EReadError(std::min(offset, size_));
  // Reads of 64 KiB or more leave the window untouched.
  if (count >= kWindow) return ReadFromStream(offset, static_cast<char*>(into), count);
  if (offset < windowStart_ || offset + count > windowStart_ + window_.size()) {
    window_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kWindow, size_ - offset)));
    ReadFromStream(offset, window_.data(), window_.size());
    windowStart_ = offset;
  }
  if (count != 0) std::memcpy(into, window_.data() + (offset - windowStart_), count);
}

void TIStream3DS::ReadFromStream(std::uint64_t offset, char* into, std::size_t count) {
  // Clearing comes first because the seek to the end or an earlier short read may have left error
  // bits set that would stop the seek.
  stream_.clear();
  stream_.seekg(start_ + static_cast<std::streamoff>(offset));
  stream_.read(into, static_cast<std::streamsize>(count));
  if (static_cast<std::size_t>(stream_.gcount()) != count) {
    // A short read into the window leaves it partly overwritten, and emptying it makes the next
    // small read refill it.
    window_.clear();
    throw EReadError(offset + static_cast<std::uint64_t>(stream_.gcount()));
  }
}
