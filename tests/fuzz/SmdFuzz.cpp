// libFuzzer target for the SMD reader: any input must end in a clean error or a sound model.
// Corpus: tests/fuzz/corpus/smd (tools/fuzz.sh smd).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/SmdInputCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = SmdInputProblem(std::string(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "unsound model %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
