#include "assets/Assets.h"

#include <cstdio>

#include "platform/app/Form.h"
#include "platform/app/ProgramFolder.h"

namespace {

Image LoadOr(const std::string& path, Image (*read)(const std::string&)) {
  try {
    return read(path);
  } catch (const ImageError& error) {
    std::fprintf(stderr, "velmora: %s\n", error.what());
    return {};
  }
}

}  // namespace

Image LoadProgramPicture(const std::string& name) { return LoadPictureFile(ProgramFolder() + "/" + name); }

Image LoadPictureFile(const std::string& path) { return LoadOr(path, ReadJpegFile); }

void SetProgramIcon(TForm& form) {
  const std::string folder = ProgramFolder();
  form.SetIcons(LoadOr(folder + "/" + kIcon32File, ReadPngFile), LoadOr(folder + "/" + kIcon16File, ReadPngFile));
}
