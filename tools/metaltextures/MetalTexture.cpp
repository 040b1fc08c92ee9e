/*
 * Renders each material picture pixel by pixel. The pixel's position is scaled into noise space
 * and run through four-octave value noise that is warped twice. The result is folded by a sine
 * into a band value, which picks a colour from the recipe's ramp. Two extra samples a step and a
 * half away estimate the steepness, which adds a white sheen where the band is bright and the
 * field steep. All randomness comes from hashing lattice coordinates with the seed, so the same
 * recipe yields the same bytes.
 */
#include "tools/metaltextures/MetalTexture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// splitmix64's finaliser: a well-mixed 64-bit hash of the lattice point and the seed.
std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

float LatticeValue(std::int64_t x, std::int64_t y, std::uint64_t seed) {
  const std::uint64_t h = Mix(seed ^ Mix(static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ULL ^
                                         static_cast<std::uint64_t>(y)));
  // Keeps the top 24 bits of the hash, which a float holds exactly, and divides by 2^24, so the
  // value lies in [0, 1) and is at most (2^24 - 1) / 2^24.
  return static_cast<float>(h >> 40) / static_cast<float>(1ULL << 24);  // 0..1
}

// Quintic fade with zero slope at both ends, so neighbouring cells join smoothly: Smooth(0) = 0,
// Smooth(0.5) = 0.125 × (0.5 × (3 - 15) + 10) = 0.5, and Smooth(1) = 1.
float Smooth(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

float ValueNoise(float x, float y, std::uint64_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<std::int64_t>(fx), iy = static_cast<std::int64_t>(fy);
  const float tx = Smooth(x - fx), ty = Smooth(y - fy);
  const float top = std::lerp(LatticeValue(ix, iy, seed), LatticeValue(ix + 1, iy, seed), tx);
  const float bottom = std::lerp(LatticeValue(ix, iy + 1, seed), LatticeValue(ix + 1, iy + 1, seed), tx);
  return std::lerp(top, bottom, ty);
}

float FractalNoise(float x, float y, std::uint64_t seed) {
  float sum = 0, amplitude = 0.5f, frequency = 1;
  // Four octaves with amplitudes 0.5, 0.25, 0.125 and 0.0625, each with its own seed, so the sum
  // stays in [0, 0.9375). The frequency grows by 2.03 per octave.
  for (int octave = 0; octave < 4; ++octave) {
    sum += amplitude * ValueNoise(x * frequency, y * frequency, seed + static_cast<std::uint64_t>(octave));
    amplitude *= 0.5f;
    frequency *= 2.03f;
  }
  return sum;
}

// Twice-warped noise: the coordinates are pushed around by noise of themselves, which folds the
// field into the curls of stirred liquid.
float Swirl(float x, float y, std::uint64_t seed) {
  const float qx = FractalNoise(x, y, seed), qy = FractalNoise(x + 5.2f, y + 1.3f, seed);
  const float rx = FractalNoise(x + 4 * qx + 1.7f, y + 4 * qy + 9.2f, seed + 11);
  const float ry = FractalNoise(x + 4 * qx + 8.3f, y + 4 * qy + 2.8f, seed + 11);
  return FractalNoise(x + 4 * rx, y + 4 * ry, seed + 23);
}

std::array<float, 3> RampColor(const std::vector<RampStop>& ramp, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Finds the first stop at or beyond t. For t = 0.5 on the gold-gold ramp that is the stop at
  // 0.6, with 0.35 below it, so f = 0.15 / 0.25 = 0.6 and red = 214 + 0.6 × 41 = 238.6. At or
  // before the first stop, that stop's colour is returned as is; two stops at the same position
  // give f = 0 and the lower colour.
  auto upper = std::find_if(ramp.begin(), ramp.end(), [t](const RampStop& stop) { return stop.position >= t; });
  if (upper == ramp.begin()) return {float(upper->red), float(upper->green), float(upper->blue)};
  if (upper == ramp.end()) upper = std::prev(ramp.end());
  const RampStop& lower = *std::prev(upper);
  const float span = upper->position - lower.position;
  const float f = span > 0 ? (t - lower.position) / span : 0;
  return {std::lerp(float(lower.red), float(upper->red), f), std::lerp(float(lower.green), float(upper->green), f),
          std::lerp(float(lower.blue), float(upper->blue), f)};
}

// Rounds to nearest and clamps, so 255.6 becomes 255 and -0.4 becomes 0.
std::uint8_t ToByte(float value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

}  // namespace

std::vector<MetalRecipe> SaverMetalRecipes() {
  return {
      {"gold-gold.jpg", 176, 220, 1776,
       {{0, 92, 48, 8}, {0.35f, 214, 140, 30}, {0.6f, 255, 206, 84}, {0.8f, 255, 240, 170}, {1, 180, 96, 18}},
       2.0f, 0.55f},
      {"gold-red.jpg", 176, 220, 1777,
       {{0, 60, 0, 6}, {0.4f, 150, 8, 20}, {0.7f, 205, 30, 40}, {0.88f, 255, 235, 235}, {1, 110, 4, 14}},
       2.0f, 0.8f},
      {"gold-gray.jpg", 221, 184, 1778,
       {{0, 8, 8, 10}, {0.3f, 90, 92, 98}, {0.55f, 170, 172, 178}, {0.78f, 250, 250, 252}, {1, 40, 40, 44}},
       2.5f, 0.9f},
      {"text-gold.jpg", 176, 220, 1779,
       {{0, 90, 4, 12}, {0.35f, 190, 24, 36}, {0.6f, 200, 200, 208}, {0.82f, 245, 245, 250}, {1, 140, 12, 24}},
       2.0f, 0.7f},
  };
}

Image RenderMetalTexture(const MetalRecipe& recipe) {
  Image image;
  image.width = recipe.width;
  image.height = recipe.height;
  image.channels = 3;
  image.pixels.resize(static_cast<std::size_t>(recipe.width * recipe.height * 3));
  // The longer side always spans 1.8 noise units. For 176 × 220, scale = 1.8 / 220 ≈ 0.0082 per
  // pixel, and the slope samples lie 1.5 pixels away.
  const float scale = 1.8f / static_cast<float>(std::max(recipe.width, recipe.height));
  const float step = 1.5f * scale;
  std::size_t out = 0;
  for (int row = 0; row < recipe.height; ++row) {
    for (int col = 0; col < recipe.width; ++col) {
      const float x = static_cast<float>(col) * scale, y = static_cast<float>(row) * scale;
      const float value = Swirl(x, y, recipe.seed);
      // Swirl values in [0, 0.9375) times a bandFrequency of 2 give about 1.9 sine periods, each
      // mapped to 0..1 and used as the ramp position.
      const float band = 0.5f + 0.5f * std::sin(value * recipe.bandFrequency * 6.2831853f);
      const float slope = std::fabs(Swirl(x + step, y, recipe.seed) - value) + std::fabs(Swirl(x, y + step, recipe.seed) - value);
      // The sheen grows with the cube of brightness times steepness. Band 1 and slope 0.02 give
      // 0.5³ = 0.125, and with highlight 0.55 the colour moves about 6.9% toward white.
      const float sheen = recipe.highlight * std::pow(std::clamp(band * slope * 25, 0.0f, 1.0f), 3.0f);
      const std::array<float, 3> color = RampColor(recipe.ramp, band);
      // Pixels are stored row by row, three bytes each in red, green, blue order, so out ends at
      // width × height × 3.
      for (float channel : color) image.pixels[out++] = ToByte(std::lerp(channel, 255.0f, sheen));
    }
  }
  return image;
}
