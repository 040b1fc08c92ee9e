#pragma once
// The Windows Imaging Component under the JPEG and PNG readers and writers: decoding a file's
// first frame into our pixel layouts, and encoding an image into a file that is complete or
// absent. Every failure is an ImageError naming the source and the step that failed.
#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/image/Image.h"

namespace wic {

using Microsoft::WRL::ComPtr;

// Throws ImageError(source, "<step> failed (0x<result>)") when result is a failure.
void Check(HRESULT result, const std::string& source, const char* step);

// The first frame of data in the container format (GUID_ContainerFormatJpeg, ...).
ComPtr<IWICBitmapFrameDecode> DecodeFirstFrame(const GUID& container, const std::uint8_t* data, std::size_t size,
                                               const std::string& source);

// The frame's pixels converted to 1 (grey), 3 (RGB) or 4 (RGBA) channels, after its size has
// passed the readers' limits.
Image CopyPixels(IWICBitmapSource* frame, int channels, const std::string& source);

// Whether the frame's own pixel format has more than one channel, or can be transparent.
bool HasColour(IWICBitmapSource* frame, const std::string& source);
bool HasAlpha(IWICBitmapSource* frame, const std::string& source);

// Writes image (1, 3 or 4 channels, already checked) in the container format to path.
// configure sets the encoder's options (a JPEG's quality) before the frame is made.
void EncodeFile(const GUID& container, const Image& image, const std::string& path,
                const std::function<void(IPropertyBag2*)>& configure);

}  // namespace wic
