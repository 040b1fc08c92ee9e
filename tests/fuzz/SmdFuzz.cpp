// libFuzzer target for the SMD reader: any input, loaded alone and added to a small model, must
// end in a clean error or a sound model. Seeds: tests/formats/smd/fixtures and the shared corpus
// (tools/fuzz-smd.sh).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/formats/smd/ModelInvariants.h"

namespace {

const char kBaseModel[] =
    "version 1\nnodes\n0 \"root\" -1\n1 \"tip\" 0\nend\nskeleton\ntime 0\n0 0 0 0 0 0 0\n1 1 0 0 0 0 0.5\nend\n"
    "triangles\nA\n0 0 0 0 0 0 1 0 0\n1 1 0 0 0 0 1 1 0\n1 1 1 0 0 0 1 1 1\nend\n";

void Check(TGLActor& actor) {
  const std::string problem = ModelProblem(actor);
  if (problem.empty()) return;
  std::fprintf(stderr, "unsound model: %s\n", problem.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TGLActor alone;
  ReadAndPose(alone, text, false);
  Check(alone);
  TGLActor added;
  ReadAndPose(added, kBaseModel, false);
  ReadAndPose(added, text, true);
  Check(added);
  return 0;
}
