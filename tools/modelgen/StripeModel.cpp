/*
 * Builds one waving stripe into an actor. It adds a single root bone with a rest frame, then one
 * skeletal mesh object whose only face group is a row of quads, two triangles each, spanning the
 * stripe's flag-frame range. VertexAt supplies each corner's position, normal and texture
 * coordinate from flag-frame x and y alone.
 */
#include "tools/modelgen/StripeModel.h"

#include <cmath>

#include "mesh/GLBaseMesh.h"
#include "mesh/MeshObjects.h"
#include "glscene/math/VectorGeometry.h"
#include "tools/modelgen/FlagLayout.h"

namespace {

constexpr std::int32_t kRootBone = 0;

struct StripeVertex {
  TAffineVector position;
  TAffineVector normal;
  TAffineVector texCoord;
};

StripeVertex VertexAt(const StripeShape& shape, float flagX, float y) {
  // Depth is A·sin(2πx/L) and slope is its derivative, so (-slope, 0, 1) is perpendicular to the
  // surface tangent (1, 0, slope). At x = 0 with the defaults, slope ≈ 0.094.
  const double phase = 2 * kPi * flagX / shape.waveLength;
  const auto depth = static_cast<float>(shape.waveAmplitude * std::sin(phase));
  const auto slope = static_cast<float>(shape.waveAmplitude * 2 * kPi / shape.waveLength * std::cos(phase));
  const float half = flag_layout::kStripeHeight / 2;
  // Texture u runs 0..1 from left to right, and v runs 0 at the bottom edge (-0.325) to 1 at the
  // top.
  return {{flagX - flag_layout::kStripeOriginX, y, depth},
          VectorNormalize({-slope, 0, 1}),
          {(flagX - shape.left) / (shape.right - shape.left), (y + half) / flag_layout::kStripeHeight, 0}};
}

void AddCorner(TSkeletonMeshObject& object, TFGVertexNormalTexIndexList& group, const StripeVertex& corner) {
  const int vertex = object.FindOrAddVertex(kRootBone, corner.position, corner.normal);
  group.Add(vertex, vertex, object.TexCoords.Add(corner.texCoord));
}

void AddSkeleton(TGLBaseMesh& mesh) {
  mesh.Skeleton().RootBones.AddBone(kRootBone, "root");
  TSkeletonFrame& rest = mesh.Skeleton().Frames.AddNew();
  rest.Position.Add({0, 0, 0});
  rest.Rotation.Add({0, 0, 0});
}

}  // namespace

void BuildStripeModel(TGLBaseMesh& mesh, const StripeShape& shape) {
  AddSkeleton(mesh);
  auto& object = mesh.MeshObjects().AddNew<TSkeletonMeshObject>();
  object.Mode = mdmFaceGroups;
  object.SetBonesPerVertex(1);
  auto& group = object.FaceGroups.AddNew<TFGVertexNormalTexIndexList>();
  group.MaterialName = "stripe.jpg";
  const float bottom = -flag_layout::kStripeHeight / 2, top = flag_layout::kStripeHeight / 2;
  // The column count is rounded, and the last column ends exactly at right to absorb the rounding:
  // left -0.45 and right 5.95 give 32 columns. A span under half a column gives none.
  const int columns = static_cast<int>(std::lround((shape.right - shape.left) / shape.columnWidth));
  for (int column = 0; column < columns; ++column) {
    const float x0 = shape.left + static_cast<float>(column) * shape.columnWidth;
    const float x1 = column + 1 == columns ? shape.right : x0 + shape.columnWidth;
    const StripeVertex a = VertexAt(shape, x0, bottom), b = VertexAt(shape, x1, bottom);
    const StripeVertex c = VertexAt(shape, x1, top), d = VertexAt(shape, x0, top);
    // a, b, c, d run bottom-left, bottom-right, top-right, top-left, so both triangles turn
    // counter-clockwise seen from +z.
    for (const StripeVertex& corner : {a, b, c, a, c, d}) AddCorner(object, group, corner);
  }
  mesh.Skeleton().ComputeBoneMatrices();
  object.BuildBindPoseMeshes();
}
