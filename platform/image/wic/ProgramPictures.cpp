// The pictures are resources of the program's own module: a test program that links the same
// resource script finds them as the saver does.
#include "platform/image/ProgramPictures.h"

#include <windows.h>

#include "platform/image/Image.h"

std::vector<std::uint8_t> ReadProgramPicture(const std::string&, const std::string& name) {
  HMODULE module = GetModuleHandleW(nullptr);
  // RT_RCDATA, spelled for the ANSI call whether or not UNICODE is defined.
  HRSRC found = FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(10));
  HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
  const auto* bytes = static_cast<const std::uint8_t*>(loaded != nullptr ? LockResource(loaded) : nullptr);
  if (bytes == nullptr) throw ImageError(name, "not among the program's resources");
  return std::vector<std::uint8_t>(bytes, bytes + SizeofResource(module, found));
}
