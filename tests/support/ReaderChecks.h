#pragma once
// What every model a reader leaves behind passes, whatever its input and whether the load ended
// in an error: the structure rules of the validation pass for every reader, and unit normals for
// the 3DS import, which computes its normals (SMD keeps the file's own). The sweeps, the fuzzers
// and the reader tests hold each reader to them.
#include <string>

#include "mesh/ModelValidation.h"

inline constexpr TModelChecks kSmdReaderChecks = mcStructure;
inline constexpr TModelChecks k3DSReaderChecks = mcStructure | mcUnitNormals;

// "" for a sound model, else every finding.
inline std::string ReaderFindings(const TMeshModel& mesh, TModelChecks checks) {
  return FindingsText(ValidateModel(mesh, checks));
}
