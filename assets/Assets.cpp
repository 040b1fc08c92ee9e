/*
 * Reads the pictures that ship with the program from a folder and decodes them: JPEG for the
 * design pictures and PNG for the two icon sizes. Every load goes through one helper that turns an
 * ImageError into a line on stderr and an empty image.
 */
#include "assets/Assets.h"

#include <cstdio>
#include <vector>

#include "platform/app/Form.h"
#include "platform/app/ProgramFolder.h"
#include "platform/image/ProgramPictures.h"

namespace {

using Decoder = Image (*)(const std::uint8_t*, std::size_t, const std::string&);

Image DecodeOrEmpty(const std::string& folder, const std::string& name, Decoder decode) {
  try {
    const std::vector<std::uint8_t> bytes = ReadProgramPicture(folder, name);
    return decode(bytes.data(), bytes.size(), name);
  } catch (const ImageError& error) {
    std::fprintf(stderr, "velmora: %s\n", error.what());
    return {};
  }
}

}  // namespace

Image LoadPicture(const std::string& folder, const std::string& name) {
  return DecodeOrEmpty(folder, name, ReadJpegMemory);
}

Image LoadProgramPicture(const std::string& name) { return LoadPicture(ProgramFolder(), name); }

void SetProgramIcon(TForm& form) {
  const std::string folder = ProgramFolder();
  form.SetIcons(DecodeOrEmpty(folder, kIcon32File, ReadPngMemory), DecodeOrEmpty(folder, kIcon16File, ReadPngMemory));
}
