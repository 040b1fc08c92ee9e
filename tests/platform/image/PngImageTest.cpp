// What only PNG does: exact round trips and the conversions of the file variants to 8-bit
// grey, RGB or RGBA. What both codecs must do (memory reads, damaged input, write arguments)
// is in ImageCodecTest.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "platform/image/Image.h"

using image_test::RawPng;
using image_test::TempDir;

namespace {

TEST(PngImage, RoundTripIsExactForEveryChannelCount) {
  TempDir dir;
  for (int channels : {1, 3, 4}) {
    // Odd sizes, so a row padded to 4 bytes or a swapped width and height would show.
    for (const auto& [width, height] : {std::pair{7, 5}, std::pair{1, 1}, std::pair{33, 2}}) {
      SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(width) + " x " +
                   std::to_string(height));
      const Image original = image_test::MakeScrambled(width, height, channels);
      // Every size and channel count reuses one path, overwriting the previous file.
      const std::string path = dir.File("exact.png");
      WritePngFile(path, original);

      const Image read = ReadPngFile(path);
      EXPECT_EQ(read.width, width);
      EXPECT_EQ(read.height, height);
      EXPECT_EQ(read.channels, channels);
      EXPECT_EQ(read.pixels, original.pixels);
    }
  }
}

// Each case writes a hand-built file and compares the decoded pixels with the expected 8-bit
// values.
TEST(PngImage, FileVariantsBecomeEightBitGreyRgbOrRgba) {
  struct Case {
    const char* name;
    RawPng file;
    int channels;
    std::vector<std::uint8_t> pixels;
  };
  // Expected values for the 16-bit cases equal the high byte of each sample, e.g. 0x8080 gives 128
  // and 0x0101 gives 1; 0b10100000 holds the 1-bit samples 1, 0, 1 and 0b00011000 the 2-bit
  // palette indices 0, 1, 2; a one-entry tRNS leaves index 1 opaque at 255; tRNS {0, 6} is the
  // 16-bit grey value 6, so only the sample 6 turns transparent.
  const Case cases[] = {
      {"16-bit RGB is scaled",
       {2, 1, image_test::kPngRgb, 16, false, {0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0x01, 0x01}, {}, {}},
       3, {255, 0, 128, 0, 255, 1}},
      {"16-bit grey is scaled", {1, 2, image_test::kPngGrey, 16, false, {0xFF, 0xFF, 0x80, 0x80}, {}, {}},
       1, {255, 128}},
      {"1-bit grey is spread to 0..255", {3, 1, image_test::kPngGrey, 1, false, {0b10100000}, {}, {}},
       1, {255, 0, 255}},
      {"2-bit palette becomes RGB",
       {3, 1, image_test::kPngPalette, 2, false, {0b00011000}, {10, 20, 30, 40, 50, 60, 70, 80, 90}, {}},
       3, {10, 20, 30, 40, 50, 60, 70, 80, 90}},
      {"palette with transparency becomes RGBA",
       {2, 1, image_test::kPngPalette, 8, false, {1, 0}, {10, 20, 30, 40, 50, 60}, {0}},
       4, {40, 50, 60, 255, 10, 20, 30, 0}},
      {"grey with alpha becomes RGBA", {2, 1, image_test::kPngGreyAlpha, 8, false, {7, 200, 9, 0}, {}, {}},
       4, {7, 7, 7, 200, 9, 9, 9, 0}},
      {"grey with a transparent value becomes RGBA",
       {2, 1, image_test::kPngGrey, 8, false, {5, 6}, {}, {0, 6}},
       4, {5, 5, 5, 255, 6, 6, 6, 0}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File("variant.png");
    image_test::WriteRawPng(path, c.file);
    // All seven cases have rows matching their headers, so WriteRawPng does not throw before the
    // read.
    const Image read = ReadPngFile(path);
    EXPECT_EQ(read.width, c.file.width);
    EXPECT_EQ(read.height, c.file.height);
    EXPECT_EQ(read.channels, c.channels);
    EXPECT_EQ(read.pixels, c.pixels);
  }
}

TEST(PngImage, InterlacedFileReadsLikeAPlainOne) {
  TempDir dir;
  // 9 x 9 makes all seven Adam7 passes non-empty.
  const Image original = image_test::MakeScrambled(9, 9, 3);
  // The rows are passed in plain order; WriteRawPng does the Adam7 reordering, so the read must
  // undo it to match the original.
  RawPng raw{9, 9, image_test::kPngRgb, 8, true, original.pixels, {}, {}};
  const std::string path = dir.File("interlaced.png");
  image_test::WriteRawPng(path, raw);

  const Image read = ReadPngFile(path);
  EXPECT_EQ(read.channels, 3);
  EXPECT_EQ(read.pixels, original.pixels);
}

}  // namespace
