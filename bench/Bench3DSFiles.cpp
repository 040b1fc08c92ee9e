/*
 * Lists the files the 3DS benchmarks time: the generated grid always comes first, then the corpus
 * files. The grid is written to the temp folder only when no file of that name is there yet.
 */
#include "bench/Bench3DSFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/formats/3ds/Fixtures3DS.h"
#include "tests/support/CorpusDir.h"

namespace fs = std::filesystem;

namespace {

std::string GeneratedGrid() {
  const fs::path path = fs::temp_directory_path() / "velmora-bench-grid-131072.3ds";
  // An existing file at this path is reused as it stands, whatever it holds, so only the first run
  // pays for generating it.
  if (!fs::exists(path)) {
    const fixtures3ds::Bytes bytes = fixtures3ds::GridFile(4, 128, 128);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  return path.string();
}

}  // namespace

std::vector<std::string> bench3ds::BenchmarkFiles() {
  std::vector<fs::path> corpus;
  const fs::path folder = test_support::CorpusDir() / "3ds";
  if (fs::is_directory(folder)) {
    for (const auto& entry : fs::directory_iterator(folder)) corpus.push_back(entry.path());
  } else {
    std::fprintf(stderr, "%s: timing the generated file only\n", test_support::CorpusMissing(folder).c_str());
  }
  // The sort puts larger files first, so a 900 KiB file is timed before a 40 KiB one. A missing
  // corpus folder leaves the grid as the only file.
  std::sort(corpus.begin(), corpus.end(),
            [](const fs::path& a, const fs::path& b) { return fs::file_size(a) > fs::file_size(b); });
  std::vector<std::string> files{GeneratedGrid()};
  for (const fs::path& path : corpus) files.push_back(path.string());
  return files;
}
