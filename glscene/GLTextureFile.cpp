/*
 * Loads a texture's picture from disk and picks the PNG or JPEG reader by the name's extension. An
 * empty or nonexistent name throws ETextureError.
 */
#include "glscene/GLTextureFile.h"

#include <filesystem>
#include <memory>

#include "platform/image/Image.h"

namespace {

bool HasPngExtension(const std::string& fileName) {
  const std::string extension = std::filesystem::path(fileName).extension().string();
  // Only a four-character extension such as ".PNG" can match; the lowering covers ASCII letters
  // alone.
  if (extension.size() != 4) return false;
  std::string lower = extension;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower == ".png";
}

}  // namespace

void LoadTexturePicture(TGLTexture& texture, const std::string& fileName) {
  std::error_code error;
  if (fileName.empty() || !std::filesystem::exists(fileName, error)) {
    throw ETextureError("Could not open file: " + fileName);
  }
  Image image = HasPngExtension(fileName) ? ReadPngFile(fileName) : ReadJpegFile(fileName);
  texture.SetImage(std::make_shared<const Image>(std::move(image)));
}
