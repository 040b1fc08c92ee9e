#pragma once
// Mesh objects: named vertex attribute lists with face groups, as the model readers fill them.
//
// TBaseMeshObject      positions and normals (also the bind-pose meshes and morph targets)
// TMeshObject          + texture, lightmap and colour lists, face groups, draw mode
// TMorphableMeshObject + morph targets
// TSkeletonMeshObject  + a bone-weight table and the bind-pose meshes of Skeleton.h
// TMeshObjectList      the base mesh's owning list
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mesh/FaceGroups.h"
#include "mesh/MeshTypes.h"
#include "mesh/ModelPlacement.h"
#include "mesh/OwnedList.h"
#include "glscene/math/GrowableList.h"

class TMeshModel;
class TMeshObjectList;
class TSkeleton;

class TBaseMeshObject {
 public:
  TBaseMeshObject() = default;
  TBaseMeshObject(const TBaseMeshObject&) = delete;
  TBaseMeshObject& operator=(const TBaseMeshObject&) = delete;
  virtual ~TBaseMeshObject() = default;

  std::string Name;
  TAffineVectorList Positions;
  TAffineVectorList Normals;
  bool Visible = true;  // invisible mesh objects are not drawn

  // Adds the sum of all positions to sum and their number to count.
  void ContributeToBarycenter(TAffineVector& sum, int& count) const;
  // Empties every list (and what derived classes add).
  virtual void Clear();
  // Moves every position (and what derived classes add) by delta.
  virtual void Translate(const TAffineVector& delta);
  // The faces as three positions per triangle; here the positions as they stand.
  virtual TAffineVectorList ExtractTriangles(TAffineVectorList* texCoords = nullptr,
                                             TAffineVectorList* normals = nullptr) const;
};

class TMeshObject : public TBaseMeshObject {
 public:
  TMeshObject() = default;

  // The owning list, or none.
  TMeshObjectList* Owner() const { return owner_; }

  TAffineVectorList TexCoords;  // one per vertex; only x and y are drawn
  TTexPointList LightMapTexCoords;
  TVectorList Colors;  // RGBA
  TFaceGroups FaceGroups{this};
  TMeshDrawMode Mode = mdmTriangles;
  bool GroupByMaterial = false;  // mdmFaceGroups: one pass per material instead of runs
  // Extra texture-coordinate sets for other renderers; not drawn by this program's meshes.
  int BinormalsTexCoordIndex = 2;
  int TangentsTexCoordIndex = 1;

  // Extra texture-coordinate set index, created (with any sets before it) when first asked for.
  TVectorList& TexCoordsEx(int index);
  int TexCoordsExCount() const { return static_cast<int>(texCoordsEx_.size()); }

  void Clear() override;
  TAffineVectorList ExtractTriangles(TAffineVectorList* texCoords = nullptr,
                                     TAffineVectorList* normals = nullptr) const override;
  int TriangleCount() const;
  // Per axis the smallest and largest position, +infinity and -infinity without positions.
  void GetExtents(TAffineVector& min, TAffineVector& max) const;
  bool PointInObject(const TAffineVector& point) const;
  // Runs every face group's Prepare.
  void PrepareFaceGroups();

 private:
  friend class TOwnedList<TMeshObject, TMeshObjectList>;

  TMeshObjectList* owner_ = nullptr;
  std::vector<std::unique_ptr<TVectorList>> texCoordsEx_;
};

class TMeshMorphTarget : public TBaseMeshObject {};

class TMorphableMeshObject : public TMeshObject {
 public:
  std::vector<std::unique_ptr<TMeshMorphTarget>> MorphTargets;

  TMeshMorphTarget& AddMorphTarget();
  void Clear() override;
  void Translate(const TAffineVector& delta) override;
  // Positions and normals of target index, or the blend of two targets (normals renormalised).
  void MorphTo(int index);
  void Lerp(int index1, int index2, float lerpFactor);
};

// One (bone, weight) pair of a vertex.
struct TVertexBoneWeight {
  std::int32_t BoneID = 0;
  float Weight = 0;
  friend bool operator==(const TVertexBoneWeight&, const TVertexBoneWeight&) = default;
};
using TVertexBoneWeightDynArray = std::vector<TVertexBoneWeight>;

class TSkeletonMeshObject : public TMorphableMeshObject {
 public:
  // The skeleton of the model owning this object's list; none when unowned.
  TSkeleton* Skeleton() const;

  int BonesPerVertex() const { return bonesPerVertex_; }
  // Reallocates the table keeping the overlapping pairs. At most kMaxBonesPerVertex.
  void SetBonesPerVertex(int bonesPerVertex);
  int VerticeBoneWeightCount() const { return weightCount_; }
  // Grows the capacity to count + 16 when count exceeds it.
  void SetVerticeBoneWeightCount(int count);
  int VerticeBoneWeightCapacity() const { return weightCapacity_; }
  void SetVerticeBoneWeightCapacity(int capacity);
  // Pair slot of vertex (vertex < capacity, slot < bones per vertex).
  TVertexBoneWeight& VerticesBonesWeights(int vertex, int slot);
  const TVertexBoneWeight& VerticesBonesWeights(int vertex, int slot) const;

  // The first vertex whose first pair, position and normal equal the given ones bit for bit (the
  // weight too, with two or more bones per vertex), else a new vertex bound to boneID with weight
  // 1. Finds in constant time through an index of the vertices, which is rebuilt when Positions,
  // Normals or the weights were changed or handed out for changing since it last looked.
  int FindOrAddVertex(std::int32_t boneID, const TAffineVector& position, const TAffineVector& normal);
  // Makes room for count more vertices in the lists and the weight table, for a reader that knows
  // about how many may come.
  void ReserveVertices(int count);

  // One bind-pose mesh per weight slot: positions and normals carried into the space of the
  // slot's bone under the skeleton's current pose. Needs an owner with a skeleton.
  void BuildBindPoseMeshes();
  int BindPoseMeshCount() const { return static_cast<int>(bindPoseMeshes_.size()); }
  const TBaseMeshObject& BindPoseMesh(int slot) const { return *bindPoseMeshes_.at(static_cast<std::size_t>(slot)); }
  // Positions and normals from the bind-pose meshes under the bones' global matrices, then
  // through Placement.
  void ApplyPose(bool normalize);
  // What the auto scaling and centring of the load that read this object did to its positions:
  // a model added to it later keeps the identity.
  TModelPlacement Placement;

  void Clear() override;

  static constexpr int kMaxBonesPerVertex = 64;

 private:
  // The bit patterns of bone id, weight, position and normal, two to a lane: built and hashed in
  // registers, never stored and read back in another width.
  struct VertexKey {
    std::uint64_t lanes[4];
    friend bool operator==(const VertexKey&, const VertexKey&) = default;
  };
  struct VertexSlot {
    std::int32_t vertex = -1;  // -1: free
    std::uint32_t hash = 0;    // of the vertex's key
  };
  [[gnu::always_inline]] static std::uint32_t HashOf(const VertexKey& key);
  [[gnu::always_inline]] VertexKey KeyOf(const TVertexBoneWeight& first, const TAffineVector& position,
                                         const TAffineVector& normal) const;
  [[gnu::always_inline]] VertexKey KeyOfVertex(int vertex) const;
  void IndexVerticesUpTo(int count);
  void IndexVertex(int vertex);
  [[gnu::always_inline]] std::size_t SlotOf(const VertexKey& key, std::uint32_t hash) const;
  void GrowVertexIndex(std::size_t size);
  int AddVertex(const TVertexBoneWeight& first, const TAffineVector& position, const TAffineVector& normal);
  void ResizeWeightTable(int capacity, int bonesPerVertex);
  void InvalidateVertexIndex() {
    vertexSlots_.clear();
    indexedCount_ = 0;
  }
  std::uint64_t ChangesOfIndexedLists() const {
    return Positions.Changes() + Normals.Changes() + weightChanges_.Count();
  }

  std::vector<TVertexBoneWeight> weights_;  // capacity rows of bones-per-vertex pairs
  int weightCount_ = 0;
  int weightCapacity_ = 0;
  int bonesPerVertex_ = 0;
  TListChanges weightChanges_;
  std::vector<std::unique_ptr<TBaseMeshObject>> bindPoseMeshes_;
  // Open addressing with linear probing, at most half full.
  std::vector<VertexSlot> vertexSlots_;
  int indexedCount_ = 0;
  // ChangesOfIndexedLists() when the index was last brought up to date.
  std::uint64_t indexedChanges_ = 0;
};

class TMeshObjectList : public TOwnedList<TMeshObject, TMeshObjectList> {
 public:
  explicit TMeshObjectList(TMeshModel* owner) : owner_(owner) {}
  TMeshModel* Owner() const { return owner_; }

  // Per axis the smallest minimum and largest maximum over the mesh objects, starting from 1e30
  // and -1e30.
  void GetExtents(TAffineVector& min, TAffineVector& max) const;
  // Mean of all positions; zero without positions.
  TAffineVector GetBarycenter() const;
  void Translate(const TAffineVector& delta);
  int TriangleCount() const;

 private:
  TMeshModel* owner_;
};
