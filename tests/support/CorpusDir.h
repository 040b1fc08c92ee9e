#pragma once
// Where the shared corpus of real model files lies: $VELMORA_CORPUS_DIR when it is set, else the
// folder the build was configured with (-DVELMORA_CORPUS_DIR, by default ../shared/corpus beside
// the checkout). The corpus is never part of the repository.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace test_support {

inline std::filesystem::path CorpusDir() {
  const char* chosen = std::getenv("VELMORA_CORPUS_DIR");
  return chosen != nullptr && *chosen != '\0' ? std::filesystem::path(chosen) : std::filesystem::path(VELMORA_CORPUS_DIR);
}

// What a corpus test or benchmark says when it cannot read what it needs there.
inline std::string CorpusMissing(const std::filesystem::path& expected) {
  return "no corpus at " + expected.string() +
         "; set VELMORA_CORPUS_DIR (or configure with -DVELMORA_CORPUS_DIR) to the folder that holds 3ds/, smd/ and "
         "reference.json";
}

}  // namespace test_support
