// libFuzzer target: any bytes, loaded as a 3DS file the way the saver does, end in a model that
// holds its invariants or in a clean load error. Anything else aborts.
// Corpus: tests/fuzz/corpus/3ds (tools/fuzz.sh 3ds).
#include <cstdio>
#include <cstdlib>

#include "tests/formats/3ds/LoadOutcome.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = LoadOutcomeProblem(std::vector<std::uint8_t>(data, data + size));
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
