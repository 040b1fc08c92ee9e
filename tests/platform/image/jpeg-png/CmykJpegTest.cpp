// CMYK JPEG files, written with libjpeg itself: our own writer makes RGB and grey only, and
// Windows' encoder is not a libjpeg.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "platform/image/Image.h"
#include "tests/platform/image/ImageTestSupport.h"

using image_test::TempDir;

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenForWriting(const std::string& path) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot create " + path);
  return file;
}

// 4-channel samples stored as given, with or without the Adobe marker that says "inverted".
// libjpeg's default error handler ends the process, acceptable for a fixture writer whose
// input is always valid.
void WriteCmykJpeg(const std::string& path, int width, int height,
                   const std::vector<std::uint8_t>& samples, bool adobeMarker) {
  File file = OpenForWriting(path);
  jpeg_compress_struct codec{};
  jpeg_error_mgr errors{};
  codec.err = jpeg_std_error(&errors);
  jpeg_create_compress(&codec);
  jpeg_stdio_dest(&codec, file.get());
  codec.image_width = static_cast<JDIMENSION>(width);
  codec.image_height = static_cast<JDIMENSION>(height);
  codec.input_components = 4;
  codec.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&codec);
  jpeg_set_quality(&codec, 100, TRUE);
  codec.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
  jpeg_start_compress(&codec, TRUE);
  while (codec.next_scanline < codec.image_height) {
    JSAMPROW row = const_cast<JSAMPLE*>(samples.data()) + codec.next_scanline * width * 4;
    jpeg_write_scanlines(&codec, &row, 1);
  }
  jpeg_finish_compress(&codec);
  jpeg_destroy_compress(&codec);
}

TEST(JpegImage, CmykIsConvertedToRgb) {
  struct Case {
    const char* name;
    bool adobeMarker;
    std::vector<std::uint8_t> cmyk;  // as stored in the file
    std::vector<std::uint8_t> rgb;
  };
  const Case cases[] = {
      // Adobe files store 255 for "no ink".
      {"adobe white", true, {255, 255, 255, 255}, {255, 255, 255}},
      {"adobe full key is black", true, {255, 255, 255, 0}, {0, 0, 0}},
      {"adobe cyan", true, {0, 255, 255, 255}, {0, 255, 255}},
      {"adobe half key darkens", true, {255, 0, 255, 128}, {128, 0, 128}},
      // Without the marker, samples are plain ink amounts.
      {"plain white", false, {0, 0, 0, 0}, {255, 255, 255}},
      {"plain yellow", false, {0, 0, 255, 0}, {255, 255, 0}},
      {"plain full key is black", false, {0, 0, 0, 255}, {0, 0, 0}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A solid 8x8 block has only a DC term, so quality 100 reproduces it almost exactly.
    std::vector<std::uint8_t> samples;
    for (int i = 0; i < 64; ++i) samples.insert(samples.end(), c.cmyk.begin(), c.cmyk.end());
    const std::string path = dir.File("cmyk.jpg");
    WriteCmykJpeg(path, 8, 8, samples, c.adobeMarker);

    const Image read = ReadJpegFile(path);
    ASSERT_EQ(read.channels, 3);
    ASSERT_EQ(read.pixels.size(), 8u * 8u * 3u);
    for (int channel = 0; channel < 3; ++channel) {
      EXPECT_NEAR(read.pixels[channel], c.rgb[channel], 2) << "channel " << channel;
      EXPECT_EQ(read.pixels[channel], read.pixels[read.pixels.size() - 3 + channel]);
    }
  }
}

}  // namespace
