#include "assets/Assets.h"

#include <FL/Fl_RGB_Image.H>

#include <cstdio>
#include <memory>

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

// FLTK keeps the pixel pointer of an image: the icon's pixels live as long as its FLTK image.
struct Icon {
  explicit Icon(const char* name) : pixels(LoadOr(ProgramFolder() + "/" + name, ReadPngFile)) {
    if (!pixels.pixels.empty()) {
      image = std::make_unique<Fl_RGB_Image>(pixels.pixels.data(), pixels.width, pixels.height, pixels.channels);
    }
  }
  Image pixels;
  std::unique_ptr<Fl_RGB_Image> image;
};

}  // namespace

Image LoadProgramPicture(const std::string& name) { return LoadPictureFile(ProgramFolder() + "/" + name); }

Image LoadPictureFile(const std::string& path) { return LoadOr(path, ReadJpegFile); }

void SetProgramIcon(TForm& form) {
  static const Icon big(kIcon32File), small(kIcon16File);
  if (!big.image || !small.image) return;
  const Fl_RGB_Image* images[] = {big.image.get(), small.image.get()};
  form.icons(images, 2);
}
