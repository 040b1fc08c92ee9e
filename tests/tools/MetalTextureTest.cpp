/*
 * Checks the metal texture generator. Each recipe from `SaverMetalRecipes` must render at its
 * expected size and with a mean colour in its expected family. The same recipe must give identical
 * bytes, and a changed seed different ones. `MeanColor` averages the channels used by the family
 * predicates.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "tools/metaltextures/MetalTexture.h"

namespace {

std::array<double, 3> MeanColor(const Image& image) {
  std::array<double, 3> sum{};
  // Pixels are read as interleaved 3-byte RGB, so i % 3 picks the channel.
  for (std::size_t i = 0; i < image.pixels.size(); ++i) sum[i % 3] += image.pixels[i];
  const double count = static_cast<double>(image.pixels.size()) / 3;
  return {sum[0] / count, sum[1] / count, sum[2] / count};
}

TEST(MetalTextures, EachPictureHasItsSizeAndItsColourFamily) {
  struct Expected {
    const char* fileName;
    int width, height;
    bool (*family)(const std::array<double, 3>&);
  };
  // Entries must be in the same order as the recipes. Each predicate tests mean channels: gold
  // needs red > green > blue + 40, and gray needs all three within 10.
  const Expected expected[] = {
      {"gold-gold.jpg", 176, 220, [](const auto& c) { return c[0] > c[1] && c[1] > c[2] + 40; }},
      {"gold-red.jpg", 176, 220, [](const auto& c) { return c[0] > c[1] + 60 && std::fabs(c[1] - c[2]) < 25; }},
      {"gold-gray.jpg", 221, 184, [](const auto& c) { return std::fabs(c[0] - c[2]) < 10 && std::fabs(c[1] - c[2]) < 10; }},
      {"text-gold.jpg", 176, 220, [](const auto& c) { return c[0] > c[1] + 30 && std::fabs(c[1] - c[2]) < 25; }},
  };
  const auto recipes = SaverMetalRecipes();
  ASSERT_EQ(std::size(expected), recipes.size());
  for (std::size_t i = 0; i < recipes.size(); ++i) {
    SCOPED_TRACE(expected[i].fileName);
    EXPECT_EQ(expected[i].fileName, recipes[i].fileName);
    const Image image = RenderMetalTexture(recipes[i]);
    EXPECT_EQ(expected[i].width, image.width);
    EXPECT_EQ(expected[i].height, image.height);
    const auto mean = MeanColor(image);
    EXPECT_TRUE(expected[i].family(mean)) << mean[0] << " " << mean[1] << " " << mean[2];
  }
}

TEST(MetalTextures, TheSameSeedGivesTheSameBytesAndAnotherSeedOthers) {
  MetalRecipe recipe = SaverMetalRecipes().front();
  const Image first = RenderMetalTexture(recipe);
  // Rendering the same recipe twice must yield the same bytes.
  EXPECT_EQ(first.pixels, RenderMetalTexture(recipe).pixels);
  recipe.seed += 1;
  // Raising the seed by 1 must change the bytes.
  EXPECT_NE(first.pixels, RenderMetalTexture(recipe).pixels);
}

}  // namespace
