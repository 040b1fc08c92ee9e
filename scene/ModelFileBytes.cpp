/*
 * Reads the model file into memory on the first call and rewinds the memory stream on every call.
 */
#include "scene/ModelFileBytes.h"

#include <iterator>

#include "mesh/ModelFile.h"

std::istream& TModelFileBytes::Stream() {
  if (!bytes_) {
    TModelFile file(path_);
    bytes_.emplace(std::istreambuf_iterator<char>(file.Stream()), std::istreambuf_iterator<char>());
  }
  buffer_.Reset(*bytes_);
  // Clears the eof and fail flags left by the previous mesh's read.
  stream_.clear();
  return stream_;
}
