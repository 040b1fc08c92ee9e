#pragma once
// Loading arbitrary bytes as a 3DS file the way the saver does, and checking that whatever
// happens is one of the clean outcomes: a model that holds its invariants, or a load error of the
// reader's kinds. Shared by the byte sweep and the fuzzer.
#include <sstream>
#include <string>

#include "formats/3ds/File3DS.h"
#include "formats/RegisterMeshFormats.h"
#include "tests/support/KeptMaterials.h"
#include "tests/support/ReaderChecks.h"

// Builds every record the reader offers; errors are the reader's own.
inline void BuildEveryRecord(const std::vector<std::uint8_t>& bytes) {
  TFile3DS file;
  file.Load(bytes);
  for (int i = 0; i < file.Objects().CountMeshes(); ++i) file.Objects().MeshAt(i);
  for (int i = 0; i < file.Materials().CountMaterials(); ++i) file.Materials().MaterialAt(i);
}

// Empty when bytes load cleanly (as records and as a model that keeps materials and lightmaps),
// or fail with a reader error; else what went wrong.
inline std::string LoadOutcomeProblem(const std::vector<std::uint8_t>& bytes) {
  try {
    BuildEveryRecord(bytes);
  } catch (const EMeshError&) {
  }
  RegisterMeshFormats();
  TModelKeepingMaterials mesh;
  std::string problem;
  try {
    std::istringstream stream(std::string(bytes.begin(), bytes.end()));
    mesh.LoadMeshStream("sweep.3ds", stream);
  } catch (const EMeshError&) {
  } catch (const std::exception& error) {
    problem = std::string("unexpected error: ") + error.what();
  }
  return problem.empty() ? ReaderFindings(mesh, k3DSReaderChecks) : problem;
}
