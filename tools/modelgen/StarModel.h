#pragma once
// The five-pointed star of the flag's canton, as one indexed triangle mesh.
//
// Built in the star's own frame (x right, y up, the front facing +z: a raised, faceted front whose
// ten facets meet at the apex, thin side walls, a flat back), then turned into the model file's
// frame, in which the saver's roll of 90 degrees followed by a pitch of 90 degrees makes the star
// face the camera with a point upwards. Faces run counter-clockwise seen from outside.
#include <array>
#include <cstdint>
#include <vector>

#include "glscene/math/VectorTypes.h"

struct IndexedMesh {
  std::vector<TAffineVector> positions;
  std::vector<TTexPoint> texCoords;              // one per position
  std::vector<std::array<std::uint16_t, 3>> faces;
  std::vector<std::uint32_t> smoothingGroups;    // one mask per face; 0 = sharp edges
};

struct StarShape {
  float outerRadius = 1.0f;
  float innerRadius = 0.4f;
  float apexHeight = 0.3f;  // how far the front's centre stands out
  float thickness = 0.08f;  // depth of the side walls
};

IndexedMesh BuildStarMesh(const StarShape& shape);
