// JPEG reading and writing through the Windows Imaging Component.
#include <string_view>

#include "platform/image/Image.h"
#include "platform/image/ImageIo.h"
#include "platform/image/wic/WicCodec.h"

namespace {

// A JPEG's entropy-coded data never holds the marker bytes FF D9 (an FF there is followed by 00
// or a restart number), so a file without them after its first scan was cut short. The decoder
// would show the missing rows as grey; we would rather say the file is damaged.
bool HasEndOfImage(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t scan = bytes.find("\xFF\xDA");
  return scan != std::string_view::npos && bytes.find("\xFF\xD9", scan) != std::string_view::npos;
}

void SetQuality(IPropertyBag2* options, int quality) {
  PROPBAG2 option{};
  option.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_R4;
  value.fltVal = static_cast<float>(quality) / 100.0f;
  wic::Check(options->Write(1, &option, &value), "JPEG encoder", "setting the quality");
}

}  // namespace

Image ReadJpegMemory(const std::uint8_t* data, std::size_t size, const std::string& sourceName) {
  // Checked here rather than left to the decoder so that every kind of non-JPEG input, empty
  // included, gets the same plain message.
  if (data == nullptr || size < 2 || data[0] != 0xFF || data[1] != 0xD8) {
    throw ImageError(sourceName, "not a JPEG file");
  }
  if (!HasEndOfImage(data, size)) throw ImageError(sourceName, "JPEG data ends before the end of the picture");
  const auto frame = wic::DecodeFirstFrame(GUID_ContainerFormatJpeg, data, size, sourceName);
  return wic::CopyPixels(frame.Get(), 3, sourceName);
}

void WriteJpegFile(const std::string& path, const Image& image, int quality) {
  image_io::CheckImageForWriting(image, path, "JPEG", {1, 3});
  image_io::CheckJpegQuality(quality, path);
  wic::EncodeFile(GUID_ContainerFormatJpeg, image, path,
                  [quality](IPropertyBag2* options) { SetQuality(options, quality); });
}
