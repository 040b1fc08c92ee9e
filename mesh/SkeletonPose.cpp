// Carrying a skeleton mesh object's vertices into bone space (bind pose) and back (pose).
#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "mesh/MeshErrors.h"
#include "mesh/MeshObjects.h"
#include "mesh/Skeleton.h"
#include "glscene/math/VectorGeometry.h"

namespace {

// The matrix without its translation, for directions.
TMatrix WithoutTranslation(TMatrix m) {
  m[3][0] = m[3][1] = m[3][2] = 0;
  m[3][3] = 1;
  return m;
}

// A vertex bound to a bone that the skeleton lacks is bad data, not a reason to crash.
const TSkeletonBone& Found(const TSkeletonBone* bone, std::int32_t boneID) {
  if (bone == nullptr) throw EMeshError("Bone " + std::to_string(boneID) + " not found");
  return *bone;
}

const TSkeletonBone& BoneOf(TSkeleton& skeleton, std::int32_t boneID) { return Found(skeleton.BoneByID(boneID), boneID); }

// The inverse global matrices of each bone, computed once per bone rather than once per vertex.
struct BindInverse {
  TMatrix point, direction;
};

class BindInverses {
 public:
  // Neighbouring vertices mostly share a bone, so the last answer is kept at hand (map entries
  // stay where they are).
  const BindInverse& Of(TSkeleton& skeleton, std::int32_t boneID) {
    if (last_ != nullptr && lastID_ == boneID) return *last_;
    auto found = inverses_.find(boneID);
    if (found == inverses_.end()) {
      const TMatrix& global = Found(skeleton.RootBones.BoneByID(boneID), boneID).GlobalMatrix;
      found = inverses_.emplace(boneID, BindInverse{MatrixInvert(global), MatrixInvert(WithoutTranslation(global))}).first;
    }
    lastID_ = boneID;
    last_ = &found->second;
    return *last_;
  }

 private:
  std::unordered_map<std::int32_t, BindInverse> inverses_;
  std::int32_t lastID_ = 0;
  const BindInverse* last_ = nullptr;
};

}  // namespace

void TSkeletonMeshObject::BuildBindPoseMeshes() {
  TSkeleton* skeleton = Skeleton();
  assert(skeleton != nullptr && "TSkeletonMeshObject::BuildBindPoseMeshes(): no owning base mesh");
  bindPoseMeshes_.clear();
  BindInverses inverses;
  const int count = std::min({weightCount_, Positions.Count(), Normals.Count()});
  for (int slot = 0; slot < bonesPerVertex_; ++slot) {
    auto mesh = std::make_unique<TBaseMeshObject>();
    mesh->Positions = Positions;
    mesh->Normals = Normals;
    for (int j = 0; j < count; ++j) {
      const BindInverse& inverse = inverses.Of(*skeleton, VerticesBonesWeights(j, slot).BoneID);
      mesh->Positions[j] = VectorTransformPoint(Positions[j], inverse.point);
      mesh->Normals[j] = VectorTransformDirection(Normals[j], inverse.direction);
    }
    bindPoseMeshes_.push_back(std::move(mesh));
  }
}

void TSkeletonMeshObject::ApplyPose(bool normalize) {
  TSkeleton* skeleton = Skeleton();
  assert(skeleton != nullptr && "TSkeletonMeshObject::ApplyPose(): no owning base mesh");
  const int count = std::min({weightCount_, Positions.Count(), Normals.Count()});
  if (BindPoseMeshCount() < bonesPerVertex_) return;
  for (int j = 0; j < count; ++j) {
    if (bonesPerVertex_ == 1) {
      const TMatrix& global = BoneOf(*skeleton, VerticesBonesWeights(j, 0).BoneID).GlobalMatrix;
      Positions[j] = Placement.Apply(VectorTransformPoint(bindPoseMeshes_[0]->Positions[j], global));
      Normals[j] = VectorTransformDirection(bindPoseMeshes_[0]->Normals[j], global);
      continue;
    }
    TAffineVector position, normal;
    for (int slot = 0; slot < bonesPerVertex_; ++slot) {
      const TVertexBoneWeight& pair = VerticesBonesWeights(j, slot);
      if (pair.Weight == 0) continue;
      const TMatrix& global = BoneOf(*skeleton, pair.BoneID).GlobalMatrix;
      position = position + VectorTransformPoint(bindPoseMeshes_[static_cast<std::size_t>(slot)]->Positions[j], global) * pair.Weight;
      normal = normal + VectorTransformDirection(bindPoseMeshes_[static_cast<std::size_t>(slot)]->Normals[j], global) * pair.Weight;
    }
    Positions[j] = Placement.Apply(position);
    Normals[j] = normal;
  }
  if (normalize)
    for (TAffineVector& n : Normals) n = VectorNormalize(n);
}
