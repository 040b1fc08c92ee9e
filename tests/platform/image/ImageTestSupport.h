#pragma once
// Fixture makers for the image tests: a scratch folder, generated pictures, and encoders for file
// variants our writers never produce (CMYK JPEG, palette, 16-bit, interlaced PNG).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/Image.h"

namespace image_test {

// A fresh folder under the test temp dir, removed with everything in it on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Smooth ramps, so lossy compression stays within a small tolerance.
Image MakeGradient(int width, int height, int channels);
// Neighbouring samples differ a lot, so a wrong stride or channel order cannot go unnoticed.
Image MakeScrambled(int width, int height, int channels);

std::vector<std::uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// 4-channel samples stored as given, with or without the Adobe marker that says "inverted".
void WriteCmykJpeg(const std::string& path, int width, int height,
                   const std::vector<std::uint8_t>& samples, bool adobeMarker);

// Rewrite the width and height a valid file's header declares (and, for PNG, the header's CRC),
// so the reader meets an absurd size in an otherwise well-formed file. 16 bits per side in JPEG.
void PatchJpegFrameSize(std::vector<std::uint8_t>& jpeg, std::uint32_t width, std::uint32_t height);
void PatchPngHeaderSize(std::vector<std::uint8_t>& png, std::uint32_t width, std::uint32_t height);

struct RawPng {
  int width = 0;
  int height = 0;
  int colorType = 0;  // PNG_COLOR_TYPE_*
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<std::uint8_t> rows;  // packed as the file stores them (big-endian 16-bit)
  std::vector<std::uint8_t> palette;  // RGB triples
  std::vector<std::uint8_t> transparency;  // tRNS: palette alphas, or one 16-bit grey value
};
void WriteRawPng(const std::string& path, const RawPng& png);

}  // namespace image_test
