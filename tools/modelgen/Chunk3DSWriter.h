#pragma once
// Writes a 3D Studio scene file holding one triangle object and one material: the small subset of
// the chunk format that the saver's star needs (and that other 3DS readers accept).
#include <string>

#include "tools/modelgen/StarModel.h"

struct Material3DSDescription {
  std::string name;
  std::array<std::uint8_t, 3> ambient, diffuse, specular;
  std::uint16_t shininessPercent;
  std::uint16_t shininessStrengthPercent;
};

// The whole file's bytes. Throws std::length_error when the mesh has more than 65535 vertices or
// faces, which the format's 16-bit counts cannot hold.
std::string Build3DSFile(const std::string& objectName, const IndexedMesh& mesh, const Material3DSDescription& material);
