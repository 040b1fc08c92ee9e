// Writes the 3DS test fixtures into a folder, as seeds for the fuzzer: write-seeds-3ds FOLDER.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/formats/3ds/Fixtures3DS.h"

int main(int argc, char** argv) {
  // Exactly one argument, the output folder, is accepted; anything else prints usage and exits
  // with status 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  using namespace fixtures3ds;
  const std::filesystem::path folder = argv[1];
  // Missing parent folders are created too, an existing folder is fine, and same-named files in it
  // are truncated and rewritten.
  std::filesystem::create_directories(folder);
  const std::pair<const char*, Bytes> seeds[] = {
      {"triangle.3ds", OneTriangleFile()}, {"cube.3ds", CubeFile()}, {"smoothed-cube.3ds", CubeFile({1, 1, 2, 2, 4, 4, 8, 8, 16, 16, 0, 3})},
      {"everything.3ds", EverythingFile()}, {"grid.3ds", GridFile(2, 3, 3)}};
  for (const auto& [name, bytes] : seeds) {
    // Binary mode writes the fixture bytes unchanged, with no newline translation.
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  return 0;
}
