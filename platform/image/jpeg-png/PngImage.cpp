// PNG reading and writing over libpng.
//
// libpng reports an error by calling our error function, which records the text and longjmps to
// the setjmp in DecodePng / EncodePng (libpng's own documented scheme). Those functions create no
// C++ object after their setjmp that would be alive during a libpng call, so the jump skips no
// destructor; the codec structs and the output pixels live in the caller.
#include <png.h>

#include <cstdio>
#include <cstring>

#include "platform/image/Image.h"
#include "platform/image/ImageIo.h"

namespace {

struct PngErrorText {
  char message[256];
};

[[noreturn]] void JumpOnError(png_structp png, png_const_charp message) {
  auto* text = static_cast<PngErrorText*>(png_get_error_ptr(png));
  std::snprintf(text->message, sizeof text->message, "%s", message);
  png_longjmp(png, 1);
}

// libpng warns about things it repairs or skips (a bad ancillary chunk, an odd colour profile);
// the picture is still right, so nobody needs to hear about it.
void IgnoreWarning(png_structp, png_const_charp) {}

class PngCodec {
 public:
  explicit PngCodec(bool writing) : writing_(writing) {
    png_ = writing ? png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors_, JumpOnError,
                                             IgnoreWarning)
                   : png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors_, JumpOnError,
                                            IgnoreWarning);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  ~PngCodec() {
    if (writing_) {
      png_destroy_write_struct(&png_, &info_);
    } else {
      png_destroy_read_struct(&png_, &info_, nullptr);
    }
  }
  PngCodec(const PngCodec&) = delete;
  PngCodec& operator=(const PngCodec&) = delete;

  bool Created() const { return png_ != nullptr && info_ != nullptr; }
  png_structp Png() const { return png_; }
  png_infop Info() const { return info_; }
  const char* Message() const { return errors_.message; }

 private:
  bool writing_;
  PngErrorText errors_{};
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

struct MemorySource {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
  if (length > source->size - source->offset) png_error(png, "unexpected end of file");
  std::memcpy(out, source->data + source->offset, length);
  source->offset += length;
}

// Asks libpng to deliver 8-bit grey, RGB or RGBA whatever the file holds.
void RequestEightBitOutput(png_structp png, png_infop info) {
  const int colorType = png_get_color_type(png, info);
  const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_scale_16(png);
  png_set_expand(png);  // palette to RGB, 1/2/4-bit grey to 8-bit, tRNS to an alpha channel
  // Grey with alpha has 2 channels, which Image does not carry.
  if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA || (colorType == PNG_COLOR_TYPE_GRAY && hasTransparency)) {
    png_set_gray_to_rgb(png);
  }
}

// Returns false after a libpng error, whose text is then in codec.Message().
bool DecodePng(PngCodec& codec, MemorySource& source, Image& out, const std::string& sourceName) {
  png_structp png = codec.Png();
  png_infop info = codec.Info();
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_read_fn(png, &source, ReadFromMemory);
  png_read_info(png, info);
  image_io::CheckDimensions(png_get_image_width(png, info), png_get_image_height(png, info),
                            sourceName);
  RequestEightBitOutput(png, info);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);

  out.width = static_cast<int>(png_get_image_width(png, info));
  out.height = static_cast<int>(png_get_image_height(png, info));
  out.channels = png_get_channels(png, info);
  const std::size_t rowBytes = static_cast<std::size_t>(out.width) * out.channels;
  if (png_get_bit_depth(png, info) != 8 || png_get_rowbytes(png, info) != rowBytes) {
    throw ImageError(sourceName, "unsupported PNG pixel layout");
  }
  out.pixels.resize(rowBytes * out.height);
  // Row by row rather than png_read_image: that needs an array of row pointers, which would be
  // a C++ object alive across libpng calls.
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < out.height; ++y) png_read_row(png, out.pixels.data() + rowBytes * y, nullptr);
  }
  png_read_end(png, nullptr);
  return true;
}

int PngColorType(int channels) {
  switch (channels) {
    case 1: return PNG_COLOR_TYPE_GRAY;
    case 3: return PNG_COLOR_TYPE_RGB;
    default: return PNG_COLOR_TYPE_RGB_ALPHA;
  }
}

bool EncodePng(PngCodec& codec, const Image& image, std::FILE* file) {
  png_structp png = codec.Png();
  png_infop info = codec.Info();
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PngColorType(image.channels),
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * image.channels;
  for (int y = 0; y < image.height; ++y) png_write_row(png, image.pixels.data() + rowBytes * y);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

Image ReadPngMemory(const std::uint8_t* data, std::size_t size, const std::string& sourceName) {
  constexpr std::size_t kSignatureBytes = 8;
  if (data == nullptr || size < kSignatureBytes || png_sig_cmp(data, 0, kSignatureBytes) != 0) {
    throw ImageError(sourceName, "not a PNG file");
  }
  PngCodec codec(false);
  if (!codec.Created()) throw ImageError(sourceName, "out of memory for the PNG decoder");
  MemorySource source{data, size, 0};
  Image image;
  if (!DecodePng(codec, source, image, sourceName)) throw ImageError(sourceName, codec.Message());
  return image;
}

void WritePngFile(const std::string& path, const Image& image) {
  image_io::CheckImageForWriting(image, path, "PNG", {1, 3, 4});
  image_io::OutputFile file(path);
  PngCodec codec(true);
  if (!codec.Created()) throw ImageError(path, "out of memory for the PNG encoder");
  if (!EncodePng(codec, image, file.Get())) throw ImageError(path, codec.Message());
  file.Commit();
}
