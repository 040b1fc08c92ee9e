#pragma once
// Decoded raster images and the JPEG and PNG files they come from and go to.
//
// Every reader checks the data before trusting it: a missing, truncated or corrupt file, or one
// wider or taller than kMaxImageSide, throws ImageError whose message starts with the file (or
// source) name. No reader crashes, hangs or reads outside its input on bad data.
// Writers throw ImageError too and leave no partial file behind.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Pixels are 8-bit, rows top to bottom, tightly packed (row stride = width * channels).
// channels: 1 (grey or alpha), 3 (RGB) or 4 (RGBA).
struct Image {
  int width = 0;
  int height = 0;
  int channels = 0;
  std::vector<std::uint8_t> pixels;
};

// Largest width or height any reader accepts; a header asking for more is rejected before any
// pixel memory is allocated.
inline constexpr int kMaxImageSide = 16384;

// what() is "<source>: <problem>".
class ImageError : public std::runtime_error {
 public:
  ImageError(const std::string& source, const std::string& problem);
  const std::string& Source() const { return source_; }
  const std::string& Problem() const { return problem_; }

 private:
  std::string source_;
  std::string problem_;
};

// The colour channels of a 4-channel image, alpha dropped (3 channels); for frames read back from
// GL, whose alpha is whatever the scene left and would make a saved picture look transparent.
Image WithoutAlpha(const Image& rgba);

// Always 3 channels: greyscale is widened to RGB, CMYK (Adobe's inverted or plain) is converted.
// Anything libjpeg warns about (premature end of data, corrupt entropy data) is an error, so a
// damaged file never shows up as a half-grey picture.
Image ReadJpegFile(const std::string& path);
// sourceName is only used in error messages.
Image ReadJpegMemory(const std::uint8_t* data, std::size_t size, const std::string& sourceName);
// image.channels must be 3 (written as a colour JPEG) or 1 (greyscale JPEG); quality 1..100.
void WriteJpegFile(const std::string& path, const Image& image, int quality);

// Keeps 1, 3 or 4 channels. 16-bit samples become 8-bit; palette images become RGB (RGBA if the
// palette has transparency); grey with alpha or with a transparent colour becomes RGBA.
Image ReadPngFile(const std::string& path);
Image ReadPngMemory(const std::uint8_t* data, std::size_t size, const std::string& sourceName);
// image.channels must be 1, 3 or 4.
void WritePngFile(const std::string& path, const Image& image);
// Throws the ImageError a write of path would throw for the target itself (not a regular file,
// read-only, a folder where no file can be made), leaving nothing behind: for a caller that has
// long work to do before it writes.
void CheckWritableTarget(const std::string& path);
