// Reading 3DS files: Velmora's import into a model (and its raw records alone) against lib3ds and
// assimp reading the same files, on every file of the shared corpus and on a generated file of
// 131,072 faces. Run: bench/import_3ds_bench (tools/bench-3ds.sh adds peak
// memory).
#include <benchmark/benchmark.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <filesystem>
#include <fstream>
#include <lib3ds/file.h>
#include <lib3ds/mesh.h>
#include <vector>

#include "bench/Bench3DSFiles.h"
#include "formats/3ds/File3DS.h"
#include "formats/RegisterMeshFormats.h"
#include "mesh/MeshErrors.h"
#include "mesh/MeshModel.h"

namespace {

// A file Velmora refuses (the corpus holds an empty one) is said rather than timed.
bool SkippedAsRefused(benchmark::State& state, const std::string& path) {
  try {
    TMeshModel mesh;
    mesh.LoadMeshFile(path);
  } catch (const EMeshError& error) {
    state.SkipWithError(error.what());
    return true;
  }
  return false;
}

void VelmoraImport(benchmark::State& state, const std::string& path) {
  RegisterMeshFormats();
  if (SkippedAsRefused(state, path)) return;
  TMeshModel mesh;
  for (auto _ : state) {
    mesh.LoadMeshFile(path);
    benchmark::DoNotOptimize(mesh.MeshObjects().Count());
  }
}

void VelmoraRecords(benchmark::State& state, const std::string& path) {
  RegisterMeshFormats();
  if (SkippedAsRefused(state, path)) return;
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    TFile3DS file;
    file.Load(bytes);
    for (int i = 0; i < file.Objects().CountMeshes(); ++i) benchmark::DoNotOptimize(file.Objects().MeshAt(i));
  }
}

void Lib3dsLoad(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    Lib3dsFile* file = lib3ds_file_load(path.c_str());
    if (!file) {
      state.SkipWithError("lib3ds could not read the file");
      break;
    }
    benchmark::DoNotOptimize(file);
    lib3ds_file_free(file);
  }
}

// lib3ds with its own smoothing-group normals, the nearer match to what the import does.
void Lib3dsLoadWithNormals(benchmark::State& state, const std::string& path) {
  std::vector<float> normals;
  for (auto _ : state) {
    Lib3dsFile* file = lib3ds_file_load(path.c_str());
    if (!file) {
      state.SkipWithError("lib3ds could not read the file");
      break;
    }
    for (Lib3dsMesh* m = file->meshes; m; m = m->next) {
      normals.resize(9 * static_cast<std::size_t>(m->faces) + 3);
      lib3ds_mesh_calculate_normals(m, reinterpret_cast<Lib3dsVector*>(normals.data()));
    }
    lib3ds_file_free(file);
  }
}

void AssimpRead(benchmark::State& state, const std::string& path) {
  Assimp::Importer importer;
  for (auto _ : state) {
    const aiScene* scene = importer.ReadFile(path, 0);
    if (!scene) {
      state.SkipWithError(importer.GetErrorString());
      break;
    }
    benchmark::DoNotOptimize(scene);
    importer.FreeScene();
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const std::string& path : bench3ds::BenchmarkFiles()) {
    const std::string name = std::filesystem::path(path).filename().string();
    benchmark::RegisterBenchmark(("velmora_import/" + name).c_str(), VelmoraImport, path)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("velmora_records/" + name).c_str(), VelmoraRecords, path)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("lib3ds/" + name).c_str(), Lib3dsLoad, path)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("lib3ds_normals/" + name).c_str(), Lib3dsLoadWithNormals, path)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("assimp/" + name).c_str(), AssimpRead, path)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
