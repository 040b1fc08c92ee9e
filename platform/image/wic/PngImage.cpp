// PNG reading and writing through the Windows Imaging Component.
#include <cstring>
#include <string_view>

#include "platform/image/Image.h"
#include "platform/image/ImageIo.h"
#include "platform/image/wic/WicCodec.h"

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The last chunk, IEND, is empty: its length (0), its type and its CRC. A file without it whole
// was cut short, whatever the decoder makes of the rows it has.
bool HasEndChunk(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string_view end("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
  return bytes.find(end, sizeof kSignature) != std::string_view::npos;
}

// The header's size, checked before the decoder sees it: Wine's decoder refuses a large picture
// with a code that does not say why.
void CheckHeaderSize(const std::uint8_t* data, std::size_t size, const std::string& source) {
  constexpr std::size_t kWidth = 16;  // signature (8), IHDR's length (4) and type (4)
  if (size < kWidth + 8 || std::memcmp(data + kWidth - 4, "IHDR", 4) != 0) return;
  const auto field = [data](std::size_t at) {
    return std::uint32_t{data[at]} << 24 | std::uint32_t{data[at + 1]} << 16 | std::uint32_t{data[at + 2]} << 8 |
           data[at + 3];
  };
  image_io::CheckDimensions(field(kWidth), field(kWidth + 4), source);
}

}  // namespace

Image ReadPngMemory(const std::uint8_t* data, std::size_t size, const std::string& sourceName) {
  if (data == nullptr || size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) {
    throw ImageError(sourceName, "not a PNG file");
  }
  if (!HasEndChunk(data, size)) throw ImageError(sourceName, "PNG data ends before its end chunk");
  CheckHeaderSize(data, size, sourceName);
  const auto frame = wic::DecodeFirstFrame(GUID_ContainerFormatPng, data, size, sourceName);
  const int channels = wic::HasAlpha(frame.Get(), sourceName) ? 4 : wic::HasColour(frame.Get(), sourceName) ? 3 : 1;
  return wic::CopyPixels(frame.Get(), channels, sourceName);
}

void WritePngFile(const std::string& path, const Image& image) {
  image_io::CheckImageForWriting(image, path, "PNG", {1, 3, 4});
  wic::EncodeFile(GUID_ContainerFormatPng, image, path, [](IPropertyBag2*) {});
}
