/*
 * Builds in-memory test pictures, reads and writes whole files as bytes, rewrites the size fields
 * of existing JPEG and PNG files, and writes PNG files from raw rows. MakeGradient and
 * MakeScrambled both fill pixels through MakeImage with a per-sample function. PatchPngHeaderSize
 * and WriteRawPng share the CRC and big-endian helpers, so every chunk they touch carries a
 * checksum consistent with its bytes. WriteRawPng checks the rows against the header, then appends
 * signature, IHDR, optional PLTE and tRNS, one IDAT of stored deflate blocks, and IEND.
 */
#include "ImageTestSupport.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace image_test {

namespace {

using SampleFunction = std::uint8_t (*)(int x, int y, int channel, int width, int height);

// Samples are appended row by row, pixel by pixel, with channels interleaved, so sample (x, y, c)
// lands at index (y * width + x) * channels + c.
Image MakeImage(int width, int height, int channels, SampleFunction sample) {
  Image image{width, height, channels, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) image.pixels.push_back(sample(x, y, c, width, height));
    }
  }
  return image;
}

// Bitwise CRC, one input bit per step: 0u - (crc & 1u) is all ones only when the low bit is set,
// so the polynomial is XORed in only then.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace

Image MakeGradient(int width, int height, int channels) {
  return MakeImage(width, height, channels, [](int x, int y, int c, int w, int h) {
    // Each channel gets its own ramp, e.g. channel 0 at x = 32 of width 64 is 32 * 255 / 64 = 127;
    // the ramps table has four entries, one per channel index 0 to 3.
    const int ramps[4] = {x * 255 / w, y * 255 / h, (x + y) * 255 / (w + h), 255 - y * 255 / h};
    return static_cast<std::uint8_t>(ramps[c]);
  });
}

Image MakeScrambled(int width, int height, int channels) {
  return MakeImage(width, height, channels, [](int x, int y, int c, int, int) {
    // The x * y term makes neighbouring rows differ by more than a fixed offset.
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
  // The stream state is checked only after the write, so both a failed open and a failed write
  // throw here.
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
  // The CRC field ends at byte 33, so a shorter buffer cannot hold the signature and IHDR.
  if (png.size() < kCrc + 4) throw std::runtime_error("no PNG header to patch");
  PutBigEndian(&png[kWidth], width, 4);
  PutBigEndian(&png[kWidth + 4], height, 4);
  // The CRC covers the 4 type bytes and 13 data bytes, 29 - 12 = 17 bytes, so it must be
  // recomputed after the size is rewritten.
  PutBigEndian(&png[kCrc], Crc32(png.data() + kType, kCrc - kType), 4);
}

namespace {

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendChunk(std::vector<std::uint8_t>& file, const char* type, const std::vector<std::uint8_t>& data) {
  AppendBigEndian(file, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = file.size();
  file.insert(file.end(), type, type + 4);
  file.insert(file.end(), data.begin(), data.end());
  // The chunk CRC covers the type and data but not the length, which is why it starts at typeAt.
  AppendBigEndian(file, Crc32(file.data() + typeAt, file.size() - typeAt));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> out = {0x78, 0x01};
  std::size_t at = 0;
  // A do-while so empty input still gets one final block of length 0; e.g. 70000 bytes give a
  // non-final block of 65535 then a final block of 4465.
  do {
    const std::size_t length = std::min<std::size_t>(raw.size() - at, 0xFFFF);
    out.push_back(at + length == raw.size() ? 1 : 0);
    // LEN and its ones' complement NLEN, each little-endian, unlike the rest of PNG.
    for (const std::size_t half : {length, ~length & 0xFFFF}) {
      out.push_back(static_cast<std::uint8_t>(half));
      out.push_back(static_cast<std::uint8_t>(half >> 8));
    }
    out.insert(out.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + length));
    at += length;
  } while (at < raw.size());
  // Adler-32 of the uncompressed bytes, the checksum zlib's trailer carries, stored big-endian
  // with b in the high half.
  std::uint32_t a = 1, b = 0;
  for (const std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  AppendBigEndian(out, b << 16 | a);
  return out;
}

int SamplesPerPixel(PngColour colour) {
  switch (colour) {
    case kPngRgb: return 3;
    case kPngGreyAlpha: return 2;
    case kPngRgba: return 4;
    default: return 1;
  }
}

// Each scanline behind a filter byte of 0 (none); interlaced files in Adam7's seven passes.
std::vector<std::uint8_t> Scanlines(const RawPng& raw, std::size_t rowBytes) {
  std::vector<std::uint8_t> lines;
  if (!raw.interlaced) {
    for (int y = 0; y < raw.height; ++y) {
      lines.push_back(0);
      lines.insert(lines.end(), raw.rows.begin() + static_cast<long>(rowBytes * y),
                   raw.rows.begin() + static_cast<long>(rowBytes * (y + 1)));
    }
    return lines;
  }
  const int bitsPerPixel = raw.bitDepth * SamplesPerPixel(raw.colorType);
  if (bitsPerPixel % 8 != 0) throw std::runtime_error("RawPng interlaces whole bytes per pixel only");
  const std::size_t pixelBytes = static_cast<std::size_t>(bitsPerPixel / 8);
  struct Pass {
    int x, y, dx, dy;
  };
  for (const Pass pass : {Pass{0, 0, 8, 8}, Pass{4, 0, 8, 8}, Pass{0, 4, 4, 8}, Pass{2, 0, 4, 4}, Pass{0, 2, 2, 4},
                          Pass{1, 0, 2, 2}, Pass{0, 1, 1, 2}}) {
    // A pass whose first column lies beyond the width has no pixels and writes no rows; a first
    // row below the height is skipped by the loop itself.
    if (pass.x >= raw.width) continue;
    for (int y = pass.y; y < raw.height; y += pass.dy) {
      lines.push_back(0);
      // Each reduced row takes every dx-th pixel from pass.x; e.g. at 9 x 9 the first pass gives
      // rows 0 and 8, each with pixels 0 and 8.
      for (int x = pass.x; x < raw.width; x += pass.dx) {
        const auto pixel = raw.rows.begin() + static_cast<long>(rowBytes * y + pixelBytes * x);
        lines.insert(lines.end(), pixel, pixel + static_cast<long>(pixelBytes));
      }
    }
  }
  return lines;
}

}  // namespace

void WriteRawPng(const std::string& path, const RawPng& raw) {
  // Bits per row rounded up to bytes, e.g. 3 pixels of 1-bit grey give (3 + 7) / 8 = 1 and 2
  // pixels of 16-bit RGB give (96 + 7) / 8 = 12.
  const std::size_t rowBytes =
      (static_cast<std::size_t>(raw.width) * raw.bitDepth * SamplesPerPixel(raw.colorType) + 7) / 8;
  if (raw.rows.size() != rowBytes * static_cast<std::size_t>(raw.height)) {
    throw std::runtime_error("RawPng rows do not match its header for " + path);
  }
  std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  AppendBigEndian(header, static_cast<std::uint32_t>(raw.width));
  AppendBigEndian(header, static_cast<std::uint32_t>(raw.height));
  // Compression and filter method are both 0, followed by the interlace flag.
  header.insert(header.end(), {static_cast<std::uint8_t>(raw.bitDepth), raw.colorType, 0, 0,
                               static_cast<std::uint8_t>(raw.interlaced ? 1 : 0)});
  AppendChunk(file, "IHDR", header);
  if (!raw.palette.empty()) AppendChunk(file, "PLTE", raw.palette);
  if (!raw.transparency.empty()) AppendChunk(file, "tRNS", raw.transparency);
  AppendChunk(file, "IDAT", StoredZlib(Scanlines(raw, rowBytes)));
  AppendChunk(file, "IEND", {});
  WriteBytes(path, file);
}

}  // namespace image_test
