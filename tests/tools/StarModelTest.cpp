#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "glscene/math/VectorGeometry.h"
#include "glscene/GLSceneObject.h"
#include "tools/modelgen/StarModel.h"

namespace {

TEST(StarModel, IsAClosedSurfaceWithEveryFaceTurnedOutwards) {
  const IndexedMesh star = BuildStarMesh(StarShape{});
  // Closed and consistently wound: every directed edge appears once and its reverse once.
  std::map<std::pair<int, int>, int> directedEdges;
  float volume = 0;  // six times the signed volume; positive when the faces point outwards
  for (const auto& face : star.faces) {
    for (int corner = 0; corner < 3; ++corner) ++directedEdges[{face[corner], face[(corner + 1) % 3]}];
    volume += VectorDotProduct(star.positions[face[0]],
                               VectorCrossProduct(star.positions[face[1]], star.positions[face[2]]));
  }
  for (const auto& [edge, count] : directedEdges) {
    EXPECT_EQ(1, count) << edge.first << "->" << edge.second;
    EXPECT_EQ(1, directedEdges.count({edge.second, edge.first})) << edge.first << "->" << edge.second;
  }
  EXPECT_GT(volume, 0);
  EXPECT_EQ(star.faces.size(), star.smoothingGroups.size());
  EXPECT_EQ(star.positions.size(), star.texCoords.size());
}

// The saver rolls a star by 90 degrees and then pitches it by 90: the front must then face the
// camera on +z with a point straight up.
TEST(StarModel, FacesTheCameraPointUpAfterTheSaversRollAndPitch) {
  const StarShape shape;
  const IndexedMesh star = BuildStarMesh(shape);
  TGLDummyCube node;
  node.SetRollAngle(90);
  node.SetPitchAngle(90);
  const TMatrix placement = node.AbsoluteMatrix();
  float highest = -1, nearest = -1;
  TAffineVector top, front;
  for (const TAffineVector& p : star.positions) {
    const TAffineVector world = VectorTransformPoint(p, placement);
    if (world.y > highest) highest = world.y, top = world;
    if (world.z > nearest) nearest = world.z, front = world;
  }
  EXPECT_NEAR(shape.outerRadius, top.y, 1e-5f);
  EXPECT_NEAR(0, top.x, 1e-5f);
  EXPECT_NEAR(shape.apexHeight, front.z, 1e-5f) << "the raised apex is nearest the camera";
  EXPECT_NEAR(0, front.x, 1e-5f);
  EXPECT_NEAR(0, front.y, 1e-5f);
}

}  // namespace
