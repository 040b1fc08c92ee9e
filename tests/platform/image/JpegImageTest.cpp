// What only JPEG does: lossy round trips and colour conversions.
// What both codecs must do (memory reads, damaged input, write arguments) is in ImageCodecTest.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "platform/image/Image.h"

using image_test::TempDir;

namespace {

struct Difference {
  int max = 0;
  double mean = 0;
};

Difference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  Difference difference;
  long total = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const int d = std::abs(int{a[i]} - int{b[i]});
    difference.max = std::max(difference.max, d);
    total += d;
  }
  difference.mean = a.empty() ? 0.0 : static_cast<double>(total) / a.size();
  return difference;
}

TEST(JpegImage, RoundTripStaysWithinLossyTolerance) {
  TempDir dir;
  const std::string path = dir.File("gradient.jpg");
  const Image original = image_test::MakeGradient(64, 48, 3);
  WriteJpegFile(path, original, 95);

  const Image read = ReadJpegFile(path);
  ASSERT_EQ(read.width, 64);
  ASSERT_EQ(read.height, 48);
  ASSERT_EQ(read.channels, 3);
  ASSERT_EQ(read.pixels.size(), original.pixels.size());
  const Difference difference = Compare(read.pixels, original.pixels);
  // Quality 95 with 2x2 chroma subsampling on smooth ramps measured max 4, mean 0.6 here; a flipped
  // or shifted row, or swapped channels, would give differences in the tens.
  EXPECT_LE(difference.max, 8);
  EXPECT_LE(difference.mean, 1.5);
}

TEST(JpegImage, GreyscaleIsWidenedToRgb) {
  TempDir dir;
  const std::string path = dir.File("grey.jpg");
  const Image original = image_test::MakeGradient(32, 16, 1);
  WriteJpegFile(path, original, 100);

  const Image read = ReadJpegFile(path);
  ASSERT_EQ(read.channels, 3);
  ASSERT_EQ(read.pixels.size(), original.pixels.size() * 3);
  for (std::size_t i = 0; i < original.pixels.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read.pixels[i * 3], read.pixels[i * 3 + 1]);
    EXPECT_EQ(read.pixels[i * 3], read.pixels[i * 3 + 2]);
    // Quality 100 greyscale has no chroma to lose; only DCT rounding remains.
    EXPECT_NEAR(read.pixels[i * 3], original.pixels[i], 2);
  }
}

TEST(JpegImage, QualityOutsideRangeIsRejected) {
  TempDir dir;
  const Image image = image_test::MakeGradient(4, 4, 3);
  for (int quality : {0, -5, 101}) {
    SCOPED_TRACE(quality);
    const std::string path = dir.File("quality.jpg");
    EXPECT_THROW(WriteJpegFile(path, image, quality), ImageError);
    EXPECT_FALSE(std::ifstream(path).good()) << "no file may be left behind";
  }
}

}  // namespace
