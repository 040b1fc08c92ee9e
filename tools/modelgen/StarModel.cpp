#include "tools/modelgen/StarModel.h"

#include <cmath>

#include "glscene/math/VectorGeometry.h"

namespace {

constexpr int kRimCount = 10;  // five tips and five notches, alternating

// The saver rolls each star by 90 degrees and then pitches it by 90, which carries the file's
// +x to the world's +y, its -y to +z and its -z to +x: so the star's own (x, y, z) must be stored
// as (y, -z, -x).
TAffineVector ToFileFrame(const TAffineVector& own) { return {own.y, -own.z, -own.x}; }

std::uint16_t AddVertex(IndexedMesh& mesh, const TAffineVector& own, float outerRadius) {
  mesh.positions.push_back(ToFileFrame(own));
  mesh.texCoords.push_back({0.5f + 0.5f * own.x / outerRadius, 0.5f + 0.5f * own.y / outerRadius});
  return static_cast<std::uint16_t>(mesh.positions.size() - 1);
}

void AddFace(IndexedMesh& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint32_t smoothing) {
  mesh.faces.push_back({a, b, c});
  mesh.smoothingGroups.push_back(smoothing);
}

}  // namespace

IndexedMesh BuildStarMesh(const StarShape& shape) {
  IndexedMesh mesh;
  const std::uint16_t apex = AddVertex(mesh, {0, 0, shape.apexHeight}, shape.outerRadius);
  const std::uint16_t backCentre = AddVertex(mesh, {0, 0, -shape.thickness}, shape.outerRadius);
  std::array<std::uint16_t, kRimCount> front{}, back{};
  for (int i = 0; i < kRimCount; ++i) {
    const double angle = kPi / 2 + i * kPi / 5;  // counter-clockwise from the top tip
    const float radius = i % 2 == 0 ? shape.outerRadius : shape.innerRadius;
    const float x = static_cast<float>(radius * std::cos(angle)), y = static_cast<float>(radius * std::sin(angle));
    front[i] = AddVertex(mesh, {x, y, 0}, shape.outerRadius);
    back[i] = AddVertex(mesh, {x, y, -shape.thickness}, shape.outerRadius);
  }
  constexpr std::uint32_t kSharp = 0, kFlatBack = 1;
  for (int i = 0; i < kRimCount; ++i) {
    const int next = (i + 1) % kRimCount;
    AddFace(mesh, apex, front[i], front[next], kSharp);
    AddFace(mesh, front[i], back[i], back[next], kSharp);
    AddFace(mesh, front[i], back[next], front[next], kSharp);
    AddFace(mesh, backCentre, back[next], back[i], kFlatBack);
  }
  return mesh;
}
