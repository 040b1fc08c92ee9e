// SMD loading throughput against assimp's importer, side by side in one binary: a generated
// model of 50,562 triangles and every SMD file of the shared corpus Velmora reads. Bytes per
// second are the file's size over the load time; compare the two rows of each file.
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "formats/RegisterMeshFormats.h"
#include "mesh/MeshModel.h"
#include "tests/support/CorpusDir.h"

namespace {

const std::filesystem::path kCorpus = test_support::CorpusDir();

// A 160 x 160 grid of quads bound to four bones, each corner shared by up to six triangles.
std::string GenerateGrid() {
  constexpr int kSide = 160;
  std::ostringstream text;
  text << "version 1\nnodes\n  0 \"root\" -1\n  1 \"a\" 0\n  2 \"b\" 0\n  3 \"c\" 1\nend\nskeleton\ntime 0\n";
  for (int bone = 0; bone < 4; ++bone) text << "  " << bone << " 0.1 0.2 0.3 0.01 0.02 0.03\n";
  text << "end\ntriangles\n";
  const auto corner = [&text](int x, int y) {
    text << (x * 4 / kSide) << ' ' << x * 0.25 << ' ' << y * 0.25 << ' ' << ((x * y) % 7) * 0.01
         << " 0.000000 0.000000 1.000000 " << x / double(kSide) << ' ' << y / double(kSide) << '\n';
  };
  for (int y = 0; y + 1 < kSide; ++y) {
    for (int x = 0; x + 1 < kSide; ++x) {
      text << "grid.bmp\n";
      corner(x, y), corner(x + 1, y), corner(x + 1, y + 1);
      text << "grid.bmp\n";
      corner(x, y), corner(x + 1, y + 1), corner(x, y + 1);
    }
  }
  text << "end\n";
  return text.str();
}

std::filesystem::path GeneratedFile() {
  static const std::filesystem::path path = [] {
    // One file per process: two benchmark runs at once must not rewrite each other's input.
    auto file = std::filesystem::temp_directory_path() /
                      ("velmora_bench_grid." + std::to_string(getpid()) + ".smd");
    std::ofstream(file, std::ios::binary) << GenerateGrid();
    return file;
  }();
  return path;
}

std::filesystem::path FileOf(const std::string& name) {
  return name == "generated" ? GeneratedFile() : kCorpus / "smd" / name;
}

// Animation-only files are added to the model they belong to, as the format requires.
const char* ModelFor(const std::string& name) {
  if (name == "hlu__loader__rampwalk.smd") return "hlu__loader__body.smd";
  return name == "corange__pirate__defend.ani.smd" ? "corange__pirate__pirate.smd" : nullptr;
}

// A corpus file that is not there is said, with where it was looked for, rather than timed as nothing.
bool SkippedAsMissing(benchmark::State& state, const std::filesystem::path& path) {
  if (std::filesystem::exists(path)) return false;
  state.SkipWithError(test_support::CorpusMissing(path).c_str());
  return true;
}

void BM_VelmoraSmd(benchmark::State& state, const std::string& name) {
  const auto path = FileOf(name);
  if (SkippedAsMissing(state, path)) return;
  RegisterMeshFormats();
  const char* model = ModelFor(name);
  for (auto _ : state) {
    TAnimatedModel actor;
    if (model != nullptr) {
      state.PauseTiming();
      actor.LoadMeshFile((kCorpus / "smd" / model).string());
      state.ResumeTiming();
      actor.AddMeshFile(path.string());
    } else {
      actor.LoadMeshFile(path.string());
    }
    benchmark::DoNotOptimize(actor.MeshObjects().Count());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

void BM_AssimpSmd(benchmark::State& state, const std::string& name) {
  const auto path = FileOf(name);
  if (SkippedAsMissing(state, path)) return;
  for (auto _ : state) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path.string(), 0);
    if (scene == nullptr) return state.SkipWithError(importer.GetErrorString());
    benchmark::DoNotOptimize(scene->mNumMeshes);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

// Every corpus file Velmora reads (the others fail as the format says, tests/formats/smd).
const char* const kFiles[] = {"generated",
                              "hlu__loader__rampwalk.smd",
                              "assimp__SMD__WusonSMD.smd",
                              "hlu__loader__body.smd",
                              "corange__pirate__pirate.smd",
                              "assimp__SMD__holy_grailref.smd",
                              "corange__pirate__defend.ani.smd",
                              "bst__Cube_Armature__Cube.smd",
                              "bst__Cube_Armature_GoldSource__Cube.smd"};

const bool kRegistered = [] {
  for (const char* file : kFiles) {
    benchmark::RegisterBenchmark(("Velmora/" + std::string(file)).c_str(), BM_VelmoraSmd, file)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Assimp/" + std::string(file)).c_str(), BM_AssimpSmd, file)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
