#pragma once
// The skeleton: a tree of bones, a list of frames (per bone id a position and a rotation), and
// the current pose from which the bones' global matrices are computed.
//
// Angles are radians. Frame entry i belongs to bone id i. A bone's global matrix is its local
// matrix in the current pose times its parent's global matrix (row vectors: local first).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "mesh/MeshTypes.h"
#include "mesh/ModelPlacement.h"
#include "mesh/OwnedList.h"
#include "glscene/math/GrowableList.h"

class TMeshModel;
class TSkeleton;
class TSkeletonBone;
class TSkeletonFrameList;

// A list of bones owning them; a bone is itself the list of its children.
class TSkeletonBoneList {
 public:
  explicit TSkeletonBoneList(TSkeleton* skeleton) : skeleton_(skeleton) {}
  TSkeletonBoneList(const TSkeletonBoneList&) = delete;
  TSkeletonBoneList& operator=(const TSkeletonBoneList&) = delete;
  virtual ~TSkeletonBoneList();

  TSkeleton* Skeleton() const { return skeleton_; }
  TMatrix GlobalMatrix;  // identity for the root list

  int Count() const { return static_cast<int>(bones_.size()); }
  TSkeletonBone& operator[](int index) const { return *bones_.at(static_cast<std::size_t>(index)); }
  // Appends a new child bone sharing this list's skeleton.
  TSkeletonBone& AddBone(std::int32_t boneID, const std::string& name);
  // Depth-first: a bone before its children, the first match in list order; none when absent.
  virtual TSkeletonBone* BoneByID(std::int32_t boneID) const;
  virtual TSkeletonBone* BoneByName(const std::string& name) const;
  // Number of bones in this list and below.
  int BoneCount() const;
  virtual void Clear();
  // Global matrices of every bone below from the skeleton's current pose.
  virtual void PrepareGlobalMatrices();

 private:
  TSkeleton* skeleton_;
  std::vector<std::unique_ptr<TSkeletonBone>> bones_;
};

class TSkeletonBone : public TSkeletonBoneList {
 public:
  TSkeletonBone(TSkeletonBoneList& owner, std::int32_t boneID, std::string name);

  TSkeletonBoneList& Owner() const { return owner_; }
  std::int32_t BoneID;
  std::string Name;
  std::uint32_t Color = 0xFFFFFFFFu;  // RGBA, one byte each, red in the lowest byte

  TSkeletonBone* BoneByID(std::int32_t boneID) const override;
  TSkeletonBone* BoneByName(const std::string& name) const override;
  // Frees the children and resets the id and the name.
  void Clear() override;
  void PrepareGlobalMatrices() override;

 private:
  TSkeletonBoneList& owner_;
};

class TSkeletonFrame {
 public:
  TSkeletonFrame() = default;
  TSkeletonFrame(const TSkeletonFrame&) = delete;
  TSkeletonFrame& operator=(const TSkeletonFrame&) = delete;

  TSkeletonFrameList* Owner() const { return owner_; }
  std::string Name;
  TAffineVectorList Position;  // per bone id
  TAffineVectorList Rotation;  // per bone id: angles about x, y, z in radians
  TQuaternionList Quaternion;  // per bone id, for frkQuaternions
  TFrameRotationKind RotationKind = frkEulerAngles;

  // One matrix per entry, computed on first request and kept until FlushLocalMatrixList.
  const std::vector<TMatrix>& LocalMatrixList();
  void FlushLocalMatrixList() { localMatrices_.clear(); }
  // Copies name, lists and rotation kind; drops the cache.
  void Assign(const TSkeletonFrame& source);

 private:
  friend class TOwnedList<TSkeletonFrame, TSkeletonFrameList>;
  TSkeletonFrameList* owner_ = nullptr;
  std::vector<TMatrix> localMatrices_;
};

class TSkeletonFrameList : public TOwnedList<TSkeletonFrame, TSkeletonFrameList> {
 public:
  explicit TSkeletonFrameList(TSkeleton* owner) : owner_(owner) {}
  TSkeleton* Owner() const { return owner_; }

 private:
  TSkeleton* owner_;
};

// M = RotX(rx) . RotY(ry) . RotZ(rz) with (px, py, pz, 1) as the fourth row.
TMatrix EulerBoneMatrix(const TAffineVector& rotation, const TAffineVector& position);

class TSkeleton {
 public:
  explicit TSkeleton(TMeshModel* owner) : owner_(owner) {}
  TSkeleton(const TSkeleton&) = delete;
  TSkeleton& operator=(const TSkeleton&) = delete;

  TMeshModel* Owner() const { return owner_; }
  TSkeletonBoneList RootBones{this};
  TSkeletonFrameList Frames{this};
  // Of the bones as drawn over the model that brought them; each skeleton mesh object keeps its own.
  TModelPlacement Placement;

  // The current pose, created as a copy of frame 0 on first request. Throws EListError when
  // there is no frame.
  TSkeletonFrame& CurrentFrame();
  bool HasCurrentFrame() const { return currentFrame_ != nullptr; }
  void SetCurrentFrame(const TSkeletonFrame& frame);
  // The current pose becomes frames index1 and index2 blended by lerpFactor (0: index1).
  void Lerp(int index1, int index2, float lerpFactor);

  // Through the bone-id table, built on first use: none for an id without a bone inside the
  // table; EListError for an id beyond it (or negative).
  TSkeletonBone* BoneByID(std::int32_t boneID);
  TSkeletonBone* BoneByName(const std::string& name) const { return RootBones.BoneByName(name); }
  int BoneCount() const { return RootBones.BoneCount(); }
  void FlushBoneByIDCache() { boneByID_.clear(); boneTableBuilt_ = false; }

  // Every bone's global matrix from the current pose. EListError when a bone id has no entry in
  // the pose.
  void ComputeBoneMatrices() { RootBones.PrepareGlobalMatrices(); }
  // Bone matrices, then ApplyPose on every skeleton mesh object of the owner.
  void PoseMeshes(bool normalize);
  // Drops the id table, the bones, the frames and the current pose, and resets the placement.
  void Clear();

 private:
  void BuildBoneTable();

  TMeshModel* owner_;
  std::unique_ptr<TSkeletonFrame> currentFrame_;
  std::unordered_map<std::int32_t, TSkeletonBone*> boneByID_;
  std::int64_t boneTableSize_ = 0;
  bool boneTableBuilt_ = false;
};
