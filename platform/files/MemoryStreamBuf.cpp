#include "platform/files/MemoryStreamBuf.h"

#include <algorithm>
#include <cstring>

void MemoryStreamBuf::Reset(std::string_view bytes) {
  // The get area takes char*, but nothing here writes through it: there is no put area, and
  // putting back a different character fails in the base class instead of storing it.
  char* begin = const_cast<char*>(bytes.data());
  setg(begin, begin, begin + bytes.size());
}

MemoryStreamBuf::int_type MemoryStreamBuf::underflow() {
  return gptr() < egptr() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

std::streamsize MemoryStreamBuf::xsgetn(char_type* into, std::streamsize count) {
  const std::streamsize taken = std::min<std::streamsize>(std::max<std::streamsize>(count, 0), egptr() - gptr());
  if (taken > 0) std::memcpy(into, gptr(), static_cast<std::size_t>(taken));
  setg(eback(), gptr() + taken, egptr());
  return taken;
}

MemoryStreamBuf::pos_type MemoryStreamBuf::seekoff(off_type offset, std::ios_base::seekdir from,
                                                   std::ios_base::openmode which) {
  const off_type size = egptr() - eback();
  const off_type base = from == std::ios_base::beg ? 0 : from == std::ios_base::cur ? gptr() - eback() : size;
  if ((which & std::ios_base::in) == 0 || offset < -base || offset > size - base) return pos_type(off_type(-1));
  setg(eback(), eback() + (base + offset), egptr());
  return pos_type(base + offset);
}

MemoryStreamBuf::pos_type MemoryStreamBuf::seekpos(pos_type position, std::ios_base::openmode which) {
  return seekoff(off_type(position), std::ios_base::beg, which);
}
