/*
 * Reads the text once into an empty model, then again on top of a freshly read two-node,
 * one-triangle model, running the SMD reader checks after each read and reporting the first
 * finding with the read that caused it.
 */
#include "tests/fuzz/SmdInputCheck.h"

#include "tests/formats/smd/ReadAndPose.h"
#include "tests/support/ReaderChecks.h"

namespace {

const char kBaseModel[] =
    "version 1\nnodes\n0 \"root\" -1\n1 \"tip\" 0\nend\nskeleton\ntime 0\n0 0 0 0 0 0 0\n1 1 0 0 0 0 0.5\nend\n"
    "triangles\nA\n0 0 0 0 0 0 1 0 0\n1 1 0 0 0 0 1 1 0\n1 1 1 0 0 0 1 1 1\nend\n";

}  // namespace

std::string SmdInputProblem(const std::string& text) {
  TAnimatedModel alone;
  ReadAndPose(alone, text, false);
  if (std::string problem = ReaderFindings(alone, kSmdReaderChecks); !problem.empty())
    return "loaded alone: " + problem;
  TAnimatedModel added;
  ReadAndPose(added, kBaseModel, false);
  // Passing true reads the text into the already loaded base model instead of an empty one.
  ReadAndPose(added, text, true);
  if (std::string problem = ReaderFindings(added, kSmdReaderChecks); !problem.empty())
    return "added to a model: " + problem;
  return "";
}
