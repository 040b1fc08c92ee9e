// Peak memory of one 3DS load: peak_memory_3ds READER FILE, READER one of velmora, lib3ds, assimp.
// Prints the reader, the file's size, the bytes of the model Velmora builds from it, and how far the
// process's peak resident size rose during the load (all in KiB), one run per process. The reader
// first loads a one-triangle file, so that the rise leaves out code paged in on first use.
#include <assimp/Importer.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <lib3ds/file.h>
#include <string>

#include "formats/RegisterMeshFormats.h"
#include "mesh/MeshModel.h"
#include "tests/formats/3ds/Fixtures3DS.h"

namespace {

long PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmHWM:") return status >> value, value;
    status.ignore(1 << 16, '\n');
  }
  return -1;
}

std::size_t ModelBytes(const TMeshModel& mesh) {
  std::size_t bytes = 0;
  for (const TMeshObject& object : mesh.MeshObjects()) {
    bytes += sizeof(TAffineVector) * static_cast<std::size_t>(object.Positions.Count() + object.Normals.Count() + object.TexCoords.Count());
    for (const TFaceGroup& group : object.FaceGroups) {
      bytes += sizeof(std::int32_t) * static_cast<std::size_t>(dynamic_cast<const TFGVertexIndexList&>(group).VertexIndices.Count());
    }
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s velmora|lib3ds|assimp FILE\n", argv[0]);
    return 2;
  }
  const std::string reader = argv[1], path = argv[2];
  RegisterMeshFormats();
  TMeshModel mesh;
  Assimp::Importer importer;
  const auto load = [&](const std::string& file) {
    if (reader == "velmora") {
      mesh.LoadMeshFile(file);
    } else if (reader == "lib3ds") {
      lib3ds_file_free(lib3ds_file_load(file.c_str()));
    } else if (reader == "assimp") {
      importer.ReadFile(file, 0);
    }
  };
  const std::string warmUp = (std::filesystem::temp_directory_path() / "velmora-peak-memory-warm-up.3ds").string();
  const fixtures3ds::Bytes triangle = fixtures3ds::OneTriangleFile();
  std::ofstream(warmUp, std::ios::binary).write(reinterpret_cast<const char*>(triangle.data()), static_cast<std::streamsize>(triangle.size()));
  load(warmUp);
  const long before = PeakResidentKiB();
  load(path);
  const long after = PeakResidentKiB();
  std::printf("%-8s %-48s file %6ld KiB  model %6zu KiB  peak rise %6ld KiB\n", reader.c_str(),
              std::filesystem::path(path).filename().c_str(), static_cast<long>(std::filesystem::file_size(path) / 1024),
              ModelBytes(mesh) / 1024, after - before);
  return 0;
}
