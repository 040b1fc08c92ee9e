#pragma once
// Procedural "swirling liquid metal" pictures for the saver's materials.
//
// A picture is domain-warped fractal noise (the swirl) read through a repeating colour ramp (the
// bands a polished liquid surface reflects), with a specular sheen on the steepest slopes. The
// same seed gives the same bytes on every machine: the noise uses its own integer hashing, never
// the standard library's distributions.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/Image.h"

struct RampStop {
  float position;  // 0..1 along the ramp
  std::uint8_t red, green, blue;
};

struct MetalRecipe {
  std::string fileName;
  int width;
  int height;
  std::uint64_t seed;
  std::vector<RampStop> ramp;   // sorted by position, first at 0 and last at 1
  float bandFrequency;          // how many ramp repeats over the noise range
  float highlight;              // 0..1: strength of the white sheen
};

// The four material pictures, in a fixed order.
std::vector<MetalRecipe> SaverMetalRecipes();

Image RenderMetalTexture(const MetalRecipe& recipe);
