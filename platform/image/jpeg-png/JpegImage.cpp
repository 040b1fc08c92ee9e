// JPEG reading and writing over libjpeg.
//
// libjpeg reports an error by calling error_exit, which must not return; its default ends the
// process. Ours formats the message and longjmps back to the setjmp in DecodeJpeg / EncodeJpeg.
// Only libjpeg's C frames lie between the two, and those functions create no C++ object after
// their setjmp that would be alive during a libjpeg call, so the jump skips no destructor.
// Everything that must outlive a jump (the codec struct, the output pixels) lives in the caller.
#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "platform/image/Image.h"
#include "platform/image/ImageIo.h"

namespace {

struct JpegErrorManager {
  jpeg_error_mgr base;  // first, so libjpeg's jpeg_error_mgr* is also a JpegErrorManager*
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpOnError(j_common_ptr codec) {
  auto* manager = reinterpret_cast<JpegErrorManager*>(codec->err);
  (*codec->err->format_message)(codec, manager->message);
  std::longjmp(manager->jump, 1);
}

// libjpeg only warns about damaged data (a truncated file, a bad Huffman code) and then pads the
// picture with grey; we would rather say the file is damaged than show that.
void FailOnWarning(j_common_ptr codec, int level) {
  if (level < 0) JumpOnError(codec);
}

template <typename CodecStruct>
struct JpegCodec {
  CodecStruct codec{};
  JpegErrorManager errors{};

  JpegCodec() {
    codec.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JumpOnError;
    errors.base.emit_message = FailOnWarning;
  }
  // Safe on a struct jpeg_create_* never finished: it frees only what was allocated.
  ~JpegCodec() { jpeg_destroy(reinterpret_cast<j_common_ptr>(&codec)); }
  JpegCodec(const JpegCodec&) = delete;
  JpegCodec& operator=(const JpegCodec&) = delete;
};
using Decompressor = JpegCodec<jpeg_decompress_struct>;
using Compressor = JpegCodec<jpeg_compress_struct>;

bool IsCmyk(J_COLOR_SPACE space) { return space == JCS_CMYK || space == JCS_YCCK; }

// libjpeg cannot turn CMYK into RGB itself. Adobe's writers (the ones that mark the file) store
// CMYK inverted, 255 meaning no ink; others store plain ink amounts.
void CmykToRgbInPlace(std::vector<std::uint8_t>& pixels, std::size_t pixelCount, bool inverted) {
  for (std::size_t i = 0; i < pixelCount; ++i) {
    const std::uint8_t* cmyk = &pixels[i * 4];
    const unsigned key = inverted ? cmyk[3] : 255u - cmyk[3];
    for (int c = 0; c < 3; ++c) {
      const unsigned paper = inverted ? cmyk[c] : 255u - cmyk[c];
      pixels[i * 3 + c] = static_cast<std::uint8_t>((paper * key + 127u) / 255u);
    }
  }
  pixels.resize(pixelCount * 3);
}

// Returns false after a libjpeg error, whose text is then in decoder.errors.message.
// Throws ImageError for what libjpeg accepts but we do not.
bool DecodeJpeg(Decompressor& decoder, const std::uint8_t* data, std::size_t size, Image& out,
                const std::string& source) {
  jpeg_decompress_struct& codec = decoder.codec;
  if (setjmp(decoder.errors.jump) != 0) return false;
  jpeg_create_decompress(&codec);
  jpeg_mem_src(&codec, data, static_cast<unsigned long>(size));
  jpeg_read_header(&codec, TRUE);
  image_io::CheckDimensions(codec.image_width, codec.image_height, source);
  const bool cmyk = IsCmyk(codec.jpeg_color_space);
  if (!cmyk && codec.jpeg_color_space == JCS_UNKNOWN) {
    throw ImageError(source, "unsupported JPEG colour space with " +
                                 std::to_string(codec.num_components) + " components");
  }
  codec.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&codec);

  const std::size_t rowBytes = std::size_t{codec.output_width} * codec.output_components;
  out.pixels.resize(rowBytes * codec.output_height);
  while (codec.output_scanline < codec.output_height) {
    JSAMPROW row = out.pixels.data() + rowBytes * codec.output_scanline;
    // Memory input never suspends, so no progress would mean a decoder fault: stop, don't spin.
    if (jpeg_read_scanlines(&codec, &row, 1) != 1) {
      throw ImageError(source, "JPEG decoder stopped before the last row");
    }
  }
  jpeg_finish_decompress(&codec);

  out.width = static_cast<int>(codec.output_width);
  out.height = static_cast<int>(codec.output_height);
  out.channels = 3;
  if (cmyk) {
    CmykToRgbInPlace(out.pixels, std::size_t{codec.output_width} * codec.output_height,
                     codec.saw_Adobe_marker != 0);
  }
  return true;
}

bool EncodeJpeg(Compressor& encoder, const Image& image, int quality, std::FILE* file) {
  jpeg_compress_struct& codec = encoder.codec;
  if (setjmp(encoder.errors.jump) != 0) return false;
  jpeg_create_compress(&codec);
  jpeg_stdio_dest(&codec, file);
  codec.image_width = static_cast<JDIMENSION>(image.width);
  codec.image_height = static_cast<JDIMENSION>(image.height);
  codec.input_components = image.channels;
  codec.in_color_space = image.channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&codec);
  jpeg_set_quality(&codec, quality, TRUE);
  jpeg_start_compress(&codec, TRUE);
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * image.channels;
  while (codec.next_scanline < codec.image_height) {
    // libjpeg's row type is non-const but it only reads input rows.
    JSAMPROW row = const_cast<JSAMPLE*>(image.pixels.data() + rowBytes * codec.next_scanline);
    jpeg_write_scanlines(&codec, &row, 1);
  }
  jpeg_finish_compress(&codec);
  return true;
}

}  // namespace

Image ReadJpegMemory(const std::uint8_t* data, std::size_t size, const std::string& sourceName) {
  // Checked here rather than left to libjpeg so that every kind of non-JPEG input, empty
  // included, gets the same plain message.
  if (data == nullptr || size < 2 || data[0] != 0xFF || data[1] != 0xD8) {
    throw ImageError(sourceName, "not a JPEG file");
  }
  Decompressor decoder;
  Image image;
  if (!DecodeJpeg(decoder, data, size, image, sourceName)) {
    throw ImageError(sourceName, decoder.errors.message);
  }
  return image;
}

void WriteJpegFile(const std::string& path, const Image& image, int quality) {
  image_io::CheckImageForWriting(image, path, "JPEG", {1, 3});
  image_io::CheckJpegQuality(quality, path);
  image_io::OutputFile file(path);
  Compressor encoder;
  if (!EncodeJpeg(encoder, image, quality, file.Get())) {
    throw ImageError(path, encoder.errors.message);
  }
  file.Commit();
}
