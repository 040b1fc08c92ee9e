#pragma once
// Loading a material texture's picture from a file, as the scene library's texture did.
#include <stdexcept>
#include <string>

#include "glscene/GLTexture.h"

// The texture's picture file does not exist: "Could not open file: NAME" with the name as given.
class ETextureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the picture (JPEG by default, PNG for a ".png" name, the extension in any letter case)
// and gives it to texture; the texture's other settings are left alone. Throws ETextureError when
// no file of that name exists, and ImageError (platform/image/Image.h) when the file cannot be
// decoded.
void LoadTexturePicture(TGLTexture& texture, const std::string& fileName);
