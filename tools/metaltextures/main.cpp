// Writes the saver's four material pictures into the folder given as the only argument.
#include <cstdio>
#include <exception>

#include "tools/metaltextures/MetalTexture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velmora-metaltextures OUTPUT_FOLDER\n");
    return 2;
  }
  try {
    for (const MetalRecipe& recipe : SaverMetalRecipes())
      WriteJpegFile(std::string(argv[1]) + "/" + recipe.fileName, RenderMetalTexture(recipe), 92);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velmora-metaltextures: %s\n", error.what());
    return 1;
  }
  return 0;
}
