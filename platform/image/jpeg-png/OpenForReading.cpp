/*
 * Opens the file read-only; O_CLOEXEC keeps child processes from inheriting the descriptor.
 */
#include <fcntl.h>

#include "platform/image/ImageIo.h"

int image_io::OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }
