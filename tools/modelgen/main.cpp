// Writes the saver's model files into the folder given as the only argument.
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tools/modelgen/Chunk3DSWriter.h"

namespace {

// Binary mode keeps the bytes unchanged, and trunc replaces any older file. A failed open or write
// leaves the stream failed, which the flush check reports.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error(path + ": cannot write the file");
}

void WriteStar(const std::string& folder) {
  // Ambient, diffuse and specular colours, then shininess 60% and its strength 80%.
  const Material3DSDescription gold{"Gold", {92, 60, 10}, {230, 170, 40}, {255, 240, 200}, 60, 80};
  WriteFile(folder + "/velmoras.3ds", Build3DSFile("Star", BuildStarMesh(StarShape{}), gold));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velmora-modelgen OUTPUT_FOLDER\n");
    return 2;
  }
  try {
    // Only the star file is written. Any exception gives exit code 1, and a wrong argument count
    // gives 2.
    WriteStar(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velmora-modelgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
