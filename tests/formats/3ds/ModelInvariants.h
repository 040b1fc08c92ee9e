#pragma once
// What every model the 3DS import builds must satisfy, whatever the file held: lists of one mesh
// object agree in length, face groups hold whole triangles whose corners are vertices of their
// mesh object, and normals are finite unit vectors or zero.
#include <cmath>
#include <string>

#include "mesh/GLBaseMesh.h"

// Empty when model holds; else the first broken rule.
inline std::string CheckModelInvariants(const TGLBaseMesh& model) {
  for (const TMeshObject& object : model.MeshObjects()) {
    const int count = object.Positions.Count();
    if (object.Normals.Count() != count) return object.Name + ": normals and positions differ in count";
    if (!object.TexCoords.Empty() && object.TexCoords.Count() != count) return object.Name + ": texture coordinates";
    if (!object.LightMapTexCoords.Empty() && object.LightMapTexCoords.Count() != object.TexCoords.Count())
      return object.Name + ": lightmap coordinates";
    for (const TAffineVector& n : object.Normals) {
      const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
      if (!std::isfinite(length) || (length != 0 && std::fabs(length - 1) > 1e-3f)) return object.Name + ": a normal";
    }
    for (const TFaceGroup& group : object.FaceGroups) {
      const auto* indexed = dynamic_cast<const TFGVertexIndexList*>(&group);
      if (!indexed) return object.Name + ": a face group of another kind";
      if (indexed->VertexIndices.Count() % 3 != 0) return object.Name + ": a face group of broken triangles";
      for (std::int32_t index : indexed->VertexIndices) {
        if (index < 0 || index >= count) return object.Name + ": a corner outside the vertices";
      }
    }
  }
  return {};
}
