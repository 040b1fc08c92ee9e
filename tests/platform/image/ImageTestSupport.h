#pragma once
// Fixture makers for the image tests: a scratch folder, generated pictures, and a writer of PNG
// file variants our own writer never produces (palette, 16-bit, interlaced, transparent grey).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/Image.h"
#include "tests/support/ScopedTemp.h"

namespace image_test {

// A fresh folder under the test temp dir, removed with everything in it on destruction.
class TempDir {
 public:
  std::string File(const std::string& name) const { return folder_.Path() + "/" + name; }

 private:
  test_support::ScopedTempFolder folder_{"velmora-image"};
};

// Smooth ramps, so lossy compression stays within a small tolerance.
Image MakeGradient(int width, int height, int channels);
// Neighbouring samples differ a lot, so a wrong stride or channel order cannot go unnoticed.
Image MakeScrambled(int width, int height, int channels);

std::vector<std::uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Rewrite the width and height a valid file's header declares (and, for PNG, the header's CRC),
// so the reader meets an absurd size in an otherwise well-formed file. 16 bits per side in JPEG.
void PatchJpegFrameSize(std::vector<std::uint8_t>& jpeg, std::uint32_t width, std::uint32_t height);
void PatchPngHeaderSize(std::vector<std::uint8_t>& png, std::uint32_t width, std::uint32_t height);

// PNG's colour types, as its header stores them.
enum PngColour : std::uint8_t { kPngGrey = 0, kPngRgb = 2, kPngPalette = 3, kPngGreyAlpha = 4, kPngRgba = 6 };

struct RawPng {
  int width = 0;
  int height = 0;
  PngColour colorType = kPngGrey;
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<std::uint8_t> rows;  // packed as the file stores them (big-endian 16-bit), not interlaced
  std::vector<std::uint8_t> palette;  // RGB triples
  std::vector<std::uint8_t> transparency;  // tRNS: palette alphas, or one 16-bit grey value
};
// Written with uncompressed deflate blocks, which every decoder must read. Interlacing needs
// whole bytes per pixel.
void WriteRawPng(const std::string& path, const RawPng& raw);

}  // namespace image_test
