// Draws the program's design assets: the dialog's banner and the icon, seeded, so every run writes
// the same pictures; from a frame of the scene, the still picture; and from the icon pictures, the
// icon file the Windows program carries.
// Usage: velmora-make-assets OUTPUT_FOLDER
//        velmora-make-assets --still FRAME.png OUTPUT.jpg   (FRAME: a multiple of 152 x 112)
//        velmora-make-assets --icon OUTPUT.ico PICTURE.png...
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/image/Image.h"

namespace {

struct Rgb {
  int r, g, b;
};

Image Blank(int width, int height) {
  Image image{width, height, 3, {}};
  image.pixels.assign(static_cast<std::size_t>(width) * height * 3, 0);
  return image;
}

void Put(Image& image, int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  auto* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 3];
  p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0, 255));
  p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0, 255));
  p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0, 255));
}

Rgb Mix(Rgb a, Rgb b, double t) {
  return {static_cast<int>(a.r + (b.r - a.r) * t), static_cast<int>(a.g + (b.g - a.g) * t),
          static_cast<int>(a.b + (b.b - a.b) * t)};
}

void VerticalGradient(Image& image, Rgb top, Rgb bottom, std::mt19937& random, int noise) {
  std::uniform_int_distribution<int> jitter(-noise, noise);
  for (int y = 0; y < image.height; ++y) {
    const Rgb row = Mix(top, bottom, static_cast<double>(y) / std::max(1, image.height - 1));
    for (int x = 0; x < image.width; ++x) {
      const int j = noise > 0 ? jitter(random) : 0;
      Put(image, x, y, {row.r + j, row.g + j, row.b + j});
    }
  }
}

// The flag: 13 stripes, deep red and chrome grey, with a gold-starred canton, waving along x.
// (left, top) and (width, height) in pixels; wave is the amplitude in pixels.
void DrawFlag(Image& image, int left, int top, int width, int height, double wave) {
  const Rgb red{150, 16, 28}, chrome{196, 200, 208}, canton{24, 32, 96}, gold{240, 196, 64};
  for (int x = 0; x < width; ++x) {
    const double phase = static_cast<double>(x) / width * 2 * M_PI;
    const int shift = static_cast<int>(std::lround(wave * std::sin(phase)));
    const double light = 0.8 + 0.2 * std::cos(phase);
    for (int y = 0; y < height; ++y) {
      const int stripe = y * 13 / height;
      Rgb c = stripe % 2 == 0 ? red : chrome;
      const bool inCanton = x < width * 2 / 5 && stripe < 7;
      if (inCanton) {
        const int cellW = std::max(1, width * 2 / 5 / 6), cellH = std::max(1, height * 7 / 13 / 5);
        const bool star = (x % cellW == cellW / 2) && (y % cellH == cellH / 2);
        c = star ? gold : canton;
      }
      Put(image, left + x, top + y + shift, Mix({0, 0, 0}, c, light));
    }
  }
}

// The still picture: a frame of the scene rendered at a whole multiple of 152 x 112, averaged
// down over square blocks so that its thin stripes and small stars keep their colours.
Image StillPicture(const Image& frame) {
  const int factor = frame.width / 152;
  if (factor < 1 || frame.width != 152 * factor || frame.height != 112 * factor)
    throw std::runtime_error("the frame must be a whole multiple of 152 x 112");
  Image still = Blank(152, 112);
  for (int y = 0; y < 112; ++y)
    for (int x = 0; x < 152; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = 0; dy < factor; ++dy)
          for (int dx = 0; dx < factor; ++dx)
            sum += frame.pixels[((static_cast<std::size_t>(y * factor + dy) * frame.width) + x * factor + dx) *
                                    frame.channels + c];
        still.pixels[(static_cast<std::size_t>(y) * 152 + x) * 3 + c] = static_cast<std::uint8_t>(sum / (factor * factor));
      }
  return still;
}

Image Banner(std::mt19937& random) {
  Image image = Blank(447, 137);
  VerticalGradient(image, {58, 110, 200}, {255, 255, 255}, random, 2);
  DrawFlag(image, 14, 12, 84, 52, 3);
  return image;
}

// The 16 colours of the classic VGA palette: the icon keeps to them.
constexpr std::array<Rgb, 16> kPalette{{{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                        {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                        {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}}};

Rgb Nearest(const std::uint8_t* p) {
  auto distance = [p](Rgb c) { return (c.r - p[0]) * (c.r - p[0]) + (c.g - p[1]) * (c.g - p[1]) + (c.b - p[2]) * (c.b - p[2]); };
  return *std::min_element(kPalette.begin(), kPalette.end(), [&](Rgb a, Rgb b) { return distance(a) < distance(b); });
}

Image Icon(int side) {
  Image image = Blank(side, side);
  std::mt19937 quiet(0);
  VerticalGradient(image, {0, 0, 128}, {0, 0, 128}, quiet, 0);
  DrawFlag(image, side / 8, side / 4, side * 3 / 4, side / 2, side / 16.0);
  for (std::size_t i = 0; i < image.pixels.size(); i += 3) {
    const Rgb c = Nearest(&image.pixels[i]);
    image.pixels[i] = static_cast<std::uint8_t>(c.r);
    image.pixels[i + 1] = static_cast<std::uint8_t>(c.g);
    image.pixels[i + 2] = static_cast<std::uint8_t>(c.b);
  }
  return image;
}

void AppendLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot open file");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A Windows icon file (ICONDIR, one ICONDIRENTRY per picture, then the pictures) that holds the
// PNG files as they are: icons have taken PNG pictures since Windows Vista.
void WriteIconFile(const std::string& path, const std::vector<std::string>& pictures) {
  constexpr std::uint32_t kDirectorySize = 6, kEntrySize = 16;
  std::string header, images;
  AppendLittleEndian(header, 0, 2);  // reserved
  AppendLittleEndian(header, 1, 2);  // an icon, not a cursor
  AppendLittleEndian(header, static_cast<std::uint32_t>(pictures.size()), 2);
  for (const std::string& picture : pictures) {
    const std::string bytes = FileBytes(picture);
    const Image image = ReadPngMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), picture);
    if (image.width > 256 || image.height > 256)
      throw std::runtime_error(picture + ": an icon picture is at most 256 x 256");
    AppendLittleEndian(header, static_cast<std::uint32_t>(image.width % 256), 1);  // 0 stands for 256
    AppendLittleEndian(header, static_cast<std::uint32_t>(image.height % 256), 1);
    AppendLittleEndian(header, 0, 2);   // no palette, reserved
    AppendLittleEndian(header, 1, 2);   // planes
    AppendLittleEndian(header, 32, 2);  // bits per pixel
    AppendLittleEndian(header, static_cast<std::uint32_t>(bytes.size()), 4);
    AppendLittleEndian(header, static_cast<std::uint32_t>(kDirectorySize + kEntrySize * pictures.size() + images.size()), 4);
    images += bytes;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << header << images;
  if (!out.flush()) throw std::runtime_error(path + ": cannot write file");
}

}  // namespace

int main(int argc, char** argv) {
  const bool still = argc == 4 && std::string(argv[1]) == "--still";
  const bool icon = argc >= 4 && std::string(argv[1]) == "--icon";
  if (argc != 2 && !still && !icon) {
    std::fprintf(stderr,
                 "usage: velmora-make-assets OUTPUT_FOLDER | --still FRAME.png OUTPUT.jpg | --icon OUTPUT.ico PICTURE.png...\n");
    return 2;
  }
  try {
    if (icon) {
      WriteIconFile(argv[2], std::vector<std::string>(argv + 3, argv + argc));
      return 0;
    }
    if (still) {
      WriteJpegFile(argv[3], StillPicture(ReadPngFile(argv[2])), 92);
      return 0;
    }
    const std::string folder = argv[1];
    std::mt19937 random(20261216);
    WriteJpegFile(folder + "/banner.jpg", Banner(random), 92);
    WritePngFile(folder + "/icon32.png", Icon(32));
    WritePngFile(folder + "/icon16.png", Icon(16));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velmora-make-assets: %s\n", error.what());
    return 1;
  }
  return 0;
}
