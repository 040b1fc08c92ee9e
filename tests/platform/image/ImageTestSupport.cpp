#include "ImageTestSupport.h"

#include <png.h>
#include <stdlib.h>
#include <zlib.h>

#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

namespace image_test {

TempDir::TempDir() {
  std::string pattern = ::testing::TempDir() + "velmora-image-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

namespace {

using SampleFunction = std::uint8_t (*)(int x, int y, int channel, int width, int height);

Image MakeImage(int width, int height, int channels, SampleFunction sample) {
  Image image{width, height, channels, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) image.pixels.push_back(sample(x, y, c, width, height));
    }
  }
  return image;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenForWriting(const std::string& path) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot create " + path);
  return file;
}

}  // namespace

Image MakeGradient(int width, int height, int channels) {
  return MakeImage(width, height, channels, [](int x, int y, int c, int w, int h) {
    const int ramps[4] = {x * 255 / w, y * 255 / h, (x + y) * 255 / (w + h), 255 - y * 255 / h};
    return static_cast<std::uint8_t>(ramps[c]);
  });
}

Image MakeScrambled(int width, int height, int channels) {
  return MakeImage(width, height, channels, [](int x, int y, int c, int, int) {
    return static_cast<std::uint8_t>((x * 37 + y * 91 + c * 53 + x * y * 7) & 0xFF);
  });
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Big-endian, as both formats store their header fields.
void PutBigEndian(std::uint8_t* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * (bytes - 1 - i)));
}

void PatchJpegFrameSize(std::vector<std::uint8_t>& jpeg, std::uint32_t width, std::uint32_t height) {
  // Baseline frame header: FF C0, length (2), precision (1), height (2), width (2).
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      PutBigEndian(&jpeg[i + 5], height, 2);
      PutBigEndian(&jpeg[i + 7], width, 2);
      return;
    }
  }
  throw std::runtime_error("no baseline frame header to patch");
}

void PatchPngHeaderSize(std::vector<std::uint8_t>& png, std::uint32_t width, std::uint32_t height) {
  // IHDR follows the 8-byte signature: length (4), type (4), width (4), height (4), 5 more bytes,
  // then the CRC over type and data.
  constexpr std::size_t kType = 12, kWidth = 16, kCrc = 29;
  if (png.size() < kCrc + 4) throw std::runtime_error("no PNG header to patch");
  PutBigEndian(&png[kWidth], width, 4);
  PutBigEndian(&png[kWidth + 4], height, 4);
  PutBigEndian(&png[kCrc], static_cast<std::uint32_t>(crc32(0, png.data() + kType, kCrc - kType)), 4);
}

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

// libpng's default error handler longjmps to a jump buffer nobody set and so aborts: acceptable
// for a fixture writer whose input is always valid.
void WriteRawPng(const std::string& path, const RawPng& raw) {
  File file = OpenForWriting(path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file.get());
  png_set_IHDR(png, info, raw.width, raw.height, raw.bitDepth, raw.colorType,
               raw.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  for (std::size_t i = 0; i + 2 < raw.palette.size(); i += 3) {
    palette.push_back({raw.palette[i], raw.palette[i + 1], raw.palette[i + 2]});
  }
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_color_16 transparentGrey{};
  if (!raw.transparency.empty()) {
    if (raw.colorType == PNG_COLOR_TYPE_PALETTE) {
      png_set_tRNS(png, info, raw.transparency.data(), static_cast<int>(raw.transparency.size()), nullptr);
    } else {
      transparentGrey.gray = static_cast<png_uint_16>(raw.transparency[0] << 8 | raw.transparency[1]);
      png_set_tRNS(png, info, nullptr, 0, &transparentGrey);
    }
  }
  png_write_info(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  if (raw.rows.size() != rowBytes * static_cast<std::size_t>(raw.height)) {
    throw std::runtime_error("RawPng rows do not match its header for " + path);
  }
  std::vector<png_bytep> rows;
  for (int y = 0; y < raw.height; ++y) {
    rows.push_back(const_cast<png_bytep>(raw.rows.data()) + rowBytes * y);
  }
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

}  // namespace image_test
