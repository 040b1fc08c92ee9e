/*
 * Reads a shipped picture straight from the file folder + "/" + name.
 */
#include "platform/image/ProgramPictures.h"

#include "platform/image/ImageIo.h"

std::vector<std::uint8_t> ReadProgramPicture(const std::string& folder, const std::string& name) {
  return image_io::ReadWholeFile(folder + "/" + name);
}
