#include <fcntl.h>
#include <io.h>

#include "platform/image/ImageIo.h"

// Binary, or the C library would turn every CR LF into LF.
int image_io::OpenForReading(const std::string& path) {
  return _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
