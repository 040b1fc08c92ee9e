/*
 * Wraps the Windows Imaging Component for the WIC JPEG and PNG codecs. Every WIC call's HRESULT
 * passes through Check, which turns a failure into an ImageError naming the source and the step.
 * Reading runs DecodeFirstFrame, then HasAlpha and HasColour to choose 1, 3 or 4 channels, then
 * CopyPixels, which converts to BGRA and narrows. EncodeFile builds the whole encoded file in a
 * memory stream and only then writes it through OutputFile. DecodeFirstFrame, EncodeFile and the
 * format queries get their factory from Factory, which first starts COM on the calling thread.
 */
#include "platform/image/wic/WicCodec.h"

#include <cstdio>
#include <vector>

#include "platform/image/ImageIo.h"

namespace wic {
namespace {

// COM is started once per thread that reads or writes pictures and stays started; a thread that
// already runs COM in another model (a window's thread) keeps it, which WIC accepts too.
void StartComOnThisThread() {
  // As a thread_local, CoInitializeEx runs only on a thread's first call. Its result is
  // deliberately not checked, so that a thread already running COM in another model carries on.
  thread_local const HRESULT started = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  static_cast<void>(started);
}

// A new in-process factory on each call; a failure throws with source in the message.
ComPtr<IWICImagingFactory> Factory(const std::string& source) {
  StartComOnThisThread();
  ComPtr<IWICImagingFactory> factory;
  Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)), source,
        "starting the Windows Imaging Component");
  return factory;
}

// Our pixel layouts as WIC names them.
const GUID& PixelFormat(int channels) {
  // Any count other than 1 or 3 maps to RGBA; the shown callers pass only 1, 3 or 4, the counts
  // CheckImageForWriting lets through.
  if (channels == 1) return GUID_WICPixelFormat8bppGray;
  return channels == 3 ? GUID_WICPixelFormat24bppRGB : GUID_WICPixelFormat32bppRGBA;
}

// What the encoders take natively: blue first. Offered anything else, Wine's PNG encoder picks a
// format with alpha, and the file gains a channel.
const GUID& EncoderPixelFormat(int channels) {
  if (channels == 1) return GUID_WICPixelFormat8bppGray;
  return channels == 3 ? GUID_WICPixelFormat24bppBGR : GUID_WICPixelFormat32bppBGRA;
}

// Turns the frame's pixel-format GUID into that format's component info, then into
// IWICPixelFormatInfo2, which answers channel count and transparency. Any failed step throws.
ComPtr<IWICPixelFormatInfo2> FormatInfo(IWICBitmapSource* frame, const std::string& source) {
  WICPixelFormatGUID format{};
  Check(frame->GetPixelFormat(&format), source, "reading the pixel format");
  ComPtr<IWICComponentInfo> component;
  Check(Factory(source)->CreateComponentInfo(format, &component), source, "looking up the pixel format");
  ComPtr<IWICPixelFormatInfo2> info;
  Check(component.As(&info), source, "looking up the pixel format");
  return info;
}

// The palette of an indexed frame, none for others.
ComPtr<IWICPalette> Palette(IWICBitmapSource* frame, const std::string& source) {
  // The palette object is made first because CopyPalette fills one supplied by the caller. A
  // source that is not a decoded frame, or a frame whose format has no palette, fails one of the
  // two calls and gets null.
  ComPtr<IWICPalette> palette;
  Check(Factory(source)->CreatePalette(&palette), source, "making a palette");
  ComPtr<IWICBitmapFrameDecode> decoded;
  if (FAILED(frame->QueryInterface(IID_PPV_ARGS(&decoded))) || FAILED(decoded->CopyPalette(palette.Get())))
    return nullptr;
  return palette;
}

}  // namespace

void Check(HRESULT result, const std::string& source, const char* step) {
  if (SUCCEEDED(result)) return;
  char code[16];
  // For example, E_FAIL becomes "reading the size failed (0x80004005)".
  std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(result));
  throw ImageError(source, std::string(step) + " failed (" + code + ")");
}

ComPtr<IWICBitmapFrameDecode> DecodeFirstFrame(const GUID& container, const std::uint8_t* data, std::size_t size,
                                               const std::string& source) {
  const ComPtr<IWICImagingFactory> factory = Factory(source);
  ComPtr<IWICStream> stream;
  Check(factory->CreateStream(&stream), source, "making a stream");
  Check(stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size)), source, "reading the data");
  ComPtr<IWICBitmapDecoder> decoder;
  Check(factory->CreateDecoder(container, nullptr, &decoder), source, "making a decoder");
  // Metadata is read only if something asks for it; only pixels are needed here.
  Check(decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnDemand), source, "decoding the header");
  ComPtr<IWICBitmapFrameDecode> frame;
  Check(decoder->GetFrame(0, &frame), source, "decoding the first frame");
  UINT width = 0;
  UINT height = 0;
  Check(frame->GetSize(&width, &height), source, "reading the size");
  // Checked before any caller sizes a pixel buffer from these numbers.
  image_io::CheckDimensions(width, height, source);
  return frame;
}

bool HasColour(IWICBitmapSource* frame, const std::string& source) {
  // An indexed frame's format has one channel, so its colour is decided by the palette. A failed
  // IsGrayscale counts as colour, which keeps three channels rather than losing any.
  if (const ComPtr<IWICPalette> palette = Palette(frame, source)) {
    BOOL grey = FALSE;
    return FAILED(palette->IsGrayscale(&grey)) || !grey;
  }
  UINT channels = 0;
  Check(FormatInfo(frame, source)->GetChannelCount(&channels), source, "reading the channel count");
  // Grey with alpha also has more than one channel, but ReadPngMemory asks HasAlpha first, so such
  // a frame is already read as 4 channels.
  return channels > 1;
}

bool HasAlpha(IWICBitmapSource* frame, const std::string& source) {
  BOOL alpha = FALSE;
  // A palette whose alpha query fails counts as opaque.
  if (const ComPtr<IWICPalette> palette = Palette(frame, source)) return SUCCEEDED(palette->HasAlpha(&alpha)) && alpha;
  Check(FormatInfo(frame, source)->SupportsTransparency(&alpha), source, "reading the pixel format");
  return alpha != FALSE;
}

Image CopyPixels(IWICBitmapSource* frame, int channels, const std::string& source) {
  // Every WIC converter reaches 32-bit BGRA from any format; Wine's reaches little else (not
  // 24-bit RGB from grey), so the pixels are taken as BGRA and narrowed here.
  ComPtr<IWICBitmapSource> converted;
  Check(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame, &converted), source, "converting the pixels");
  UINT width = 0;
  UINT height = 0;
  Check(converted->GetSize(&width, &height), source, "reading the size");
  // Checked again on the converted source before it sizes the buffer. For example, 1000 x 500
  // gives 2,000,000 bytes, counted in size_t.
  image_io::CheckDimensions(width, height, source);
  std::vector<std::uint8_t> bgra(std::size_t{width} * height * 4);
  // A null rectangle copies the whole picture. A stride of width * 4 packs the rows with no
  // padding, which the narrowing loop below relies on.
  Check(converted->CopyPixels(nullptr, width * 4, static_cast<UINT>(bgra.size()), bgra.data()), source,
        "decoding the pixels");
  Image image{static_cast<int>(width), static_cast<int>(height), channels, {}};
  image.pixels.reserve(std::size_t{width} * height * static_cast<std::size_t>(channels));
  // Grey takes green, which a grey picture's three channels all equal.
  static constexpr int kFromBgra[4][4] = {{1}, {}, {2, 1, 0}, {2, 1, 0, 3}};
  for (std::size_t pixel = 0; pixel < bgra.size(); pixel += 4) {
    // Row channels - 1 of kFromBgra lists the BGRA offsets to copy. A pixel B=10 G=20 R=30 A=255
    // becomes 30,20,10 for 3 channels, 30,20,10,255 for 4 and 20 for 1.
    for (int c = 0; c < channels; ++c) image.pixels.push_back(bgra[pixel + kFromBgra[channels - 1][c]]);
  }
  return image;
}

void EncodeFile(const GUID& container, const Image& image, const std::string& path,
                const std::function<void(IPropertyBag2*)>& configure) {
  const ComPtr<IWICImagingFactory> factory = Factory(path);
  // Encoded in memory first, so that a failure leaves no file behind.
  ComPtr<IStream> memory;
  // Passing a null handle makes the stream allocate its own growable memory; TRUE frees it when
  // the stream is released.
  Check(CreateStreamOnHGlobal(nullptr, TRUE, &memory), path, "making a stream");
  ComPtr<IWICBitmapEncoder> encoder;
  Check(factory->CreateEncoder(container, nullptr, &encoder), path, "making an encoder");
  Check(encoder->Initialize(memory.Get(), WICBitmapEncoderNoCache), path, "starting the encoder");
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  Check(encoder->CreateNewFrame(&frame, &options), path, "making a frame");
  // Runs before frame->Initialize, which takes these options. The JPEG writer sets ImageQuality
  // here, and the PNG writer sets nothing.
  configure(options.Get());
  Check(frame->Initialize(options.Get()), path, "setting the encoder's options");
  Check(frame->SetSize(static_cast<UINT>(image.width), static_cast<UINT>(image.height)), path, "setting the size");

  // Rows are packed, so for example width 100 with 3 channels gives a stride of 300 bytes.
  const UINT stride = static_cast<UINT>(image.width * image.channels);
  ComPtr<IWICBitmap> bitmap;
  Check(factory->CreateBitmapFromMemory(static_cast<UINT>(image.width), static_cast<UINT>(image.height),
                                        PixelFormat(image.channels), stride, static_cast<UINT>(image.pixels.size()),
                                        const_cast<BYTE*>(image.pixels.data()), &bitmap),
        path, "taking the pixels");
  // The encoder says which of its formats is nearest to ours; the pixels are converted to it.
  WICPixelFormatGUID format = EncoderPixelFormat(image.channels);
  Check(frame->SetPixelFormat(&format), path, "setting the pixel format");
  ComPtr<IWICBitmapSource> pixels;
  Check(WICConvertBitmapSource(format, bitmap.Get(), &pixels), path, "converting the pixels");
  Check(frame->WriteSource(pixels.Get(), nullptr), path, "encoding the pixels");
  Check(frame->Commit(), path, "finishing the frame");
  Check(encoder->Commit(), path, "finishing the file");

  HGLOBAL global = nullptr;
  Check(GetHGlobalFromStream(memory.Get(), &global), path, "reading the encoded bytes");
  STATSTG status{};
  // The stream's own size is taken because the memory block behind it may be larger than the bytes
  // written.
  Check(memory->Stat(&status, STATFLAG_NONAME), path, "reading the encoded size");
  const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(global));
  // Opened only after encoding succeeded, so any earlier failure leaves path untouched.
  image_io::OutputFile file(path);
  const std::size_t size = static_cast<std::size_t>(status.cbSize.QuadPart);
  const bool written = bytes != nullptr && std::fwrite(bytes, 1, size, file.Get()) == size;
  // Unlocked before any throw, so the block is never left locked.
  GlobalUnlock(global);
  if (!written) throw ImageError(path, "cannot write file");
  // Puts the new file in place; it throws if any write failed.
  file.Commit();
}

}  // namespace wic
