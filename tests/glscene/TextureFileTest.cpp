// Loading a texture's picture from a file: a missing file is the texture error, a broken one an
// image error, and a good one becomes the texture's picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/image/Image.h"
#include "glscene/GLTextureFile.h"

namespace {

// Each test gets a fresh texture and a folder under the temp directory named with the process id;
// TearDown removes the folder and every file in it.
class TextureFile : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(folder); }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("velmora-texture-" + std::to_string(::getpid()));
  TGLTexture texture;
};

TEST_F(TextureFile, MissingFileRaisesTheTextureErrorWithTheNameAsGiven) {
  // The name contains a space, so the message must quote the full path exactly as passed.
  const std::string name = (folder / "nothing here.jpg").string();
  try {
    LoadTexturePicture(texture, name);
    FAIL() << "no error";
  } catch (const ETextureError& error) {
    EXPECT_EQ(error.what(), "Could not open file: " + name);
  }
  // A failed open leaves the texture without a picture.
  EXPECT_EQ(texture.Picture(), nullptr);
}

TEST_F(TextureFile, UndecodableFileRaisesTheImageError) {
  const std::string name = (folder / "broken.jpg").string();
  // The file exists, so opening succeeds and only decoding fails, which is what separates the
  // image error from the texture error.
  std::ofstream(name) << "not a picture";
  EXPECT_THROW(LoadTexturePicture(texture, name), ImageError);
}

TEST_F(TextureFile, PicturesOfEitherFormatBecomeTheTexturesPicture) {
  // Two red pixels of three channels each. JPEG is lossy, so the check below asks only that red
  // stays above 200.
  const Image red{2, 1, 3, {255, 0, 0, 255, 0, 0}};
  WriteJpegFile((folder / "red.JPG").string(), red, 95);
  WritePngFile((folder / "red.PNG").string(), red);
  for (const char* name : {"red.JPG", "red.PNG"}) {
    LoadTexturePicture(texture, (folder / name).string());
    ASSERT_NE(texture.Picture(), nullptr) << name;
    EXPECT_EQ(texture.Picture()->width, 2) << name;
    EXPECT_GT(texture.Picture()->pixels[0], 200) << name;
  }
  // Disabled is still true after both loads, so loading a picture does not enable the texture.
  EXPECT_TRUE(texture.Disabled) << "loading leaves the texture's settings alone";
}

}  // namespace
