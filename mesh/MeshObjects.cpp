// Mesh objects: attribute lists, extents, morph targets, the bone-weight table and its vertex
// index. Drawing lives in MeshDrawing.cpp, posing in SkeletonPose.cpp.
#include "mesh/MeshObjects.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "mesh/MeshModel.h"
#include "glscene/math/VectorGeometry.h"

// --- TBaseMeshObject

void TBaseMeshObject::ContributeToBarycenter(TAffineVector& sum, int& count) const {
  for (const TAffineVector& p : Positions) sum = sum + p;
  count += Positions.Count();
}

void TBaseMeshObject::Clear() {
  Positions.Clear();
  Normals.Clear();
}

void TBaseMeshObject::Translate(const TAffineVector& delta) {
  for (TAffineVector& p : Positions) p = p + delta;
}

TAffineVectorList TBaseMeshObject::ExtractTriangles(TAffineVectorList*, TAffineVectorList*) const {
  TAffineVectorList result;
  result.AddList(Positions);
  return result;
}

// --- TMeshObject

TVectorList& TMeshObject::TexCoordsEx(int index) {
  assert(index >= 0 && "TMeshObject::TexCoordsEx(): negative index");
  while (TexCoordsExCount() <= index) texCoordsEx_.push_back(std::make_unique<TVectorList>());
  return *texCoordsEx_[static_cast<std::size_t>(index)];
}

void TMeshObject::Clear() {
  TBaseMeshObject::Clear();
  TexCoords.Clear();
  LightMapTexCoords.Clear();
  Colors.Clear();
  FaceGroups.Clear();
  texCoordsEx_.clear();
}

TAffineVectorList TMeshObject::ExtractTriangles(TAffineVectorList* texCoords, TAffineVectorList* normals) const {
  if (Mode != mdmFaceGroups) return TBaseMeshObject::ExtractTriangles(texCoords, normals);
  TAffineVectorList result;
  for (const TFaceGroup& group : FaceGroups) group.AddToTriangles(result, texCoords, normals);
  return result;
}

int TMeshObject::TriangleCount() const {
  switch (Mode) {
    case mdmTriangles:
      return Positions.Count() / 3;
    case mdmTriangleStrip:
      return std::max(0, Positions.Count() - 2);
    case mdmFaceGroups:
      break;
  }
  int count = 0;
  for (const TFaceGroup& group : FaceGroups) count += group.TriangleCount();
  return count;
}

void TMeshObject::GetExtents(TAffineVector& min, TAffineVector& max) const {
  const float inf = std::numeric_limits<float>::infinity();
  min = {inf, inf, inf};
  max = {-inf, -inf, -inf};
  for (const TAffineVector& p : Positions) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      min[axis] = std::min(min[axis], p[axis]);
      max[axis] = std::max(max[axis], p[axis]);
    }
  }
}

bool TMeshObject::PointInObject(const TAffineVector& point) const {
  TAffineVector min, max;
  GetExtents(min, max);
  for (std::size_t axis = 0; axis < 3; ++axis)
    if (point[axis] < min[axis] || point[axis] > max[axis]) return false;
  return true;
}

void TMeshObject::PrepareFaceGroups() {
  for (TFaceGroup& group : FaceGroups) group.Prepare();
}

// --- TMorphableMeshObject

TMeshMorphTarget& TMorphableMeshObject::AddMorphTarget() {
  MorphTargets.push_back(std::make_unique<TMeshMorphTarget>());
  return *MorphTargets.back();
}

void TMorphableMeshObject::Clear() {
  TMeshObject::Clear();
  MorphTargets.clear();
}

void TMorphableMeshObject::Translate(const TAffineVector& delta) {
  TMeshObject::Translate(delta);
  for (const auto& target : MorphTargets) target->Translate(delta);
}

void TMorphableMeshObject::MorphTo(int index) {
  const TMeshMorphTarget& target = *MorphTargets.at(static_cast<std::size_t>(index));
  Positions.Clear();
  Positions.AddList(target.Positions);
  Normals.Clear();
  Normals.AddList(target.Normals);
}

namespace {

TAffineVectorList LerpLists(const TAffineVectorList& a, const TAffineVectorList& b, float t, bool normalize) {
  TAffineVectorList result;
  const int count = std::min(a.Count(), b.Count());
  for (int i = 0; i < count; ++i) {
    const TAffineVector v = a[i] + (b[i] - a[i]) * t;
    result.Add(normalize ? VectorNormalize(v) : v);
  }
  return result;
}

}  // namespace

void TMorphableMeshObject::Lerp(int index1, int index2, float lerpFactor) {
  const TMeshMorphTarget& a = *MorphTargets.at(static_cast<std::size_t>(index1));
  const TMeshMorphTarget& b = *MorphTargets.at(static_cast<std::size_t>(index2));
  Positions = LerpLists(a.Positions, b.Positions, lerpFactor, false);
  Normals = LerpLists(a.Normals, b.Normals, lerpFactor, true);
}

// --- TSkeletonMeshObject: the weight table

TSkeleton* TSkeletonMeshObject::Skeleton() const {
  TMeshModel* mesh = Owner() != nullptr ? Owner()->Owner() : nullptr;
  return mesh != nullptr ? &mesh->Skeleton() : nullptr;
}

void TSkeletonMeshObject::ResizeWeightTable(int capacity, int bonesPerVertex) {
  const std::size_t size = static_cast<std::size_t>(capacity) * static_cast<std::size_t>(bonesPerVertex);
  if (bonesPerVertex == bonesPerVertex_ && capacity >= weightCapacity_) {
    // Rows keep their place: growing is an amortised append, and new pairs are zero.
    weights_.resize(size);
    weightCapacity_ = capacity;
    return;
  }
  std::vector<TVertexBoneWeight> table(size);
  const int rows = std::min(weightCount_, capacity);
  const int columns = std::min(bonesPerVertex_, bonesPerVertex);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      table[static_cast<std::size_t>(row * bonesPerVertex + column)] =
          weights_[static_cast<std::size_t>(row * bonesPerVertex_ + column)];
  weights_ = std::move(table);
  weightCapacity_ = capacity;
  bonesPerVertex_ = bonesPerVertex;
  weightCount_ = std::min(weightCount_, capacity);
  InvalidateVertexIndex();
}

void TSkeletonMeshObject::SetBonesPerVertex(int bonesPerVertex) {
  assert(bonesPerVertex >= 0 && bonesPerVertex <= kMaxBonesPerVertex &&
         "TSkeletonMeshObject::SetBonesPerVertex(): out of range");
  if (bonesPerVertex != bonesPerVertex_) ResizeWeightTable(weightCapacity_, bonesPerVertex);
}

void TSkeletonMeshObject::SetVerticeBoneWeightCapacity(int capacity) {
  assert(capacity >= 0 && "TSkeletonMeshObject::SetVerticeBoneWeightCapacity(): negative");
  if (capacity != weightCapacity_) ResizeWeightTable(capacity, bonesPerVertex_);
}

void TSkeletonMeshObject::SetVerticeBoneWeightCount(int count) {
  assert(count >= 0 && "TSkeletonMeshObject::SetVerticeBoneWeightCount(): negative");
  if (count > weightCapacity_) SetVerticeBoneWeightCapacity(count + 16);
  weightCount_ = count;
}

TVertexBoneWeight& TSkeletonMeshObject::VerticesBonesWeights(int vertex, int slot) {
  weightChanges_.Note();
  return const_cast<TVertexBoneWeight&>(std::as_const(*this).VerticesBonesWeights(vertex, slot));
}

const TVertexBoneWeight& TSkeletonMeshObject::VerticesBonesWeights(int vertex, int slot) const {
  assert(vertex >= 0 && vertex < weightCapacity_ && slot >= 0 && slot < bonesPerVertex_ &&
         "TSkeletonMeshObject::VerticesBonesWeights(): index out of range");
  return weights_[static_cast<std::size_t>(vertex * bonesPerVertex_ + slot)];
}

void TSkeletonMeshObject::Clear() {
  TMorphableMeshObject::Clear();
  weights_.clear();
  weightCount_ = weightCapacity_ = 0;
  bonesPerVertex_ = 0;
  bindPoseMeshes_.clear();
  Placement = {};
  InvalidateVertexIndex();
}

// --- TSkeletonMeshObject: FindOrAddVertex
//
// The vertices are indexed by the bit patterns that the first-match scan compares, keeping the
// first vertex of each key, so the answer is the scan's answer without its n^2 cost. The index
// covers the first indexedCount_ vertices and catches up with vertices added by other means.

namespace {

std::uint64_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

std::uint64_t Pair(std::uint64_t low, std::uint64_t high) { return low | (high << 32); }

}  // namespace

// Four 64-bit lanes multiplied independently, then mixed, so that the hash costs a few cycles of
// latency rather than one multiplication per word in a chain.
inline std::uint32_t TSkeletonMeshObject::HashOf(const VertexKey& key) {
  const std::uint64_t* lanes = key.lanes;
  std::uint64_t hash = (lanes[0] ^ 0x9E3779B97F4A7C15ull) * 0xBF58476D1CE4E5B9ull;
  hash ^= std::rotl((lanes[1] ^ 0xC2B2AE3D27D4EB4Full) * 0x94D049BB133111EBull, 17);
  hash ^= std::rotl((lanes[2] ^ 0x165667B19E3779F9ull) * 0xBF58476D1CE4E5B9ull, 31);
  hash ^= std::rotl((lanes[3] ^ 0x27D4EB2F165667C5ull) * 0x94D049BB133111EBull, 47);
  hash ^= hash >> 32;
  hash *= 0xD6E8FEB86659FD93ull;
  return static_cast<std::uint32_t>(hash >> 32);
}

// With fewer than two bones per vertex only the bone id of the first pair takes part.
inline TSkeletonMeshObject::VertexKey TSkeletonMeshObject::KeyOf(const TVertexBoneWeight& first,
                                                                 const TAffineVector& position,
                                                                 const TAffineVector& normal) const {
  return {{Pair(static_cast<std::uint32_t>(first.BoneID), bonesPerVertex_ >= 2 ? Bits(first.Weight) : 0u),
           Pair(Bits(position.x), Bits(position.y)), Pair(Bits(position.z), Bits(normal.x)),
           Pair(Bits(normal.y), Bits(normal.z))}};
}

inline TSkeletonMeshObject::VertexKey TSkeletonMeshObject::KeyOfVertex(int vertex) const {
  return KeyOf(VerticesBonesWeights(vertex, 0), Positions[vertex], Normals[vertex]);
}

// The slot holding key, or the free slot where it would go. Each slot keeps its key's hash, so
// that only a probable match fetches a vertex's key from the lists.
inline std::size_t TSkeletonMeshObject::SlotOf(const VertexKey& key, std::uint32_t hash) const {
  const std::size_t mask = vertexSlots_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const VertexSlot& entry = vertexSlots_[slot];
    if (entry.vertex < 0 || (entry.hash == hash && KeyOfVertex(entry.vertex) == key)) return slot;
  }
}

// An earlier vertex with the same key keeps the slot.
void TSkeletonMeshObject::IndexVertex(int vertex) {
  const VertexKey key = KeyOfVertex(vertex);
  const std::uint32_t hash = HashOf(key);
  VertexSlot& entry = vertexSlots_[SlotOf(key, hash)];
  if (entry.vertex < 0) entry = {vertex, hash};
}

// A table twice as large from the kept hashes, without fetching any key: the keys in a table
// are distinct, so their order does not matter.
void TSkeletonMeshObject::GrowVertexIndex(std::size_t size) {
  std::vector<VertexSlot> slots(size);
  const std::size_t mask = size - 1;
  for (const VertexSlot& entry : vertexSlots_) {
    if (entry.vertex < 0) continue;
    std::size_t slot = entry.hash & mask;
    while (slots[slot].vertex >= 0) slot = (slot + 1) & mask;
    slots[slot] = entry;
  }
  vertexSlots_ = std::move(slots);
}

// Leaves room for one more vertex, which FindOrAddVertex then indexes in place.
void TSkeletonMeshObject::IndexVerticesUpTo(int count) {
  if (count < indexedCount_) InvalidateVertexIndex();
  const std::size_t needed = (static_cast<std::size_t>(count) + 1) * 2;
  if (needed >= vertexSlots_.size()) {
    std::size_t size = std::max<std::size_t>(vertexSlots_.size(), 64);
    while (size <= needed) size *= 2;
    GrowVertexIndex(size);
  }
  for (; indexedCount_ < count; ++indexedCount_) IndexVertex(indexedCount_);
}

// The vertex index is left to grow: sized for every corner it would outgrow the caches that keep
// its probes cheap.
void TSkeletonMeshObject::ReserveVertices(int count) {
  if (count <= 0) return;
  const int total = Positions.Count() + count;
  Positions.Reserve(total);
  Normals.Reserve(total);
  weights_.reserve(static_cast<std::size_t>(total + TAffineVectorList::kGrowthStep) *
                   static_cast<std::size_t>(std::max(bonesPerVertex_, 1)));
}

int TSkeletonMeshObject::FindOrAddVertex(std::int32_t boneID, const TAffineVector& position,
                                         const TAffineVector& normal) {
  const int count = std::min({weightCount_, Positions.Count(), Normals.Count()});
  const TVertexBoneWeight wanted{boneID, 1.0f};
  if (bonesPerVertex_ == 0) {
    SetBonesPerVertex(1);
    const int vertex = AddVertex(wanted, position, normal);
    indexedChanges_ = ChangesOfIndexedLists();
    return vertex;
  }
  if (indexedChanges_ != ChangesOfIndexedLists()) InvalidateVertexIndex();
  if (count != indexedCount_ || (static_cast<std::size_t>(count) + 1) * 2 >= vertexSlots_.size())
    IndexVerticesUpTo(count);
  const bool inStep = weightCount_ == count && Positions.Count() == count && Normals.Count() == count;
  const VertexKey key = KeyOf(wanted, position, normal);
  const std::uint32_t hash = HashOf(key);
  const std::size_t slot = SlotOf(key, hash);
  if (vertexSlots_[slot].vertex >= 0) return vertexSlots_[slot].vertex;
  const int vertex = AddVertex(wanted, position, normal);
  indexedChanges_ = ChangesOfIndexedLists();
  // The lists in step and the index untouched by the growth: the new vertex goes where the
  // search ended, saving a second search.
  if (inStep && indexedCount_ == count && !vertexSlots_.empty()) {
    vertexSlots_[slot] = {vertex, hash};
    ++indexedCount_;
  }
  return vertex;
}

// Appends the vertex to the weights, positions and normals; its index in the positions.
int TSkeletonMeshObject::AddVertex(const TVertexBoneWeight& first, const TAffineVector& position,
                                   const TAffineVector& normal) {
  const int row = weightCount_;
  SetVerticeBoneWeightCount(row + 1);
  VerticesBonesWeights(row, 0) = first;
  Positions.Add(position);
  Normals.Add(normal);
  return Positions.Count() - 1;
}

// --- TMeshObjectList

void TMeshObjectList::GetExtents(TAffineVector& min, TAffineVector& max) const {
  min = {1e30f, 1e30f, 1e30f};
  max = {-1e30f, -1e30f, -1e30f};
  for (const TMeshObject& object : *this) {
    TAffineVector objectMin, objectMax;
    object.GetExtents(objectMin, objectMax);
    for (std::size_t axis = 0; axis < 3; ++axis) {
      min[axis] = std::min(min[axis], objectMin[axis]);
      max[axis] = std::max(max[axis], objectMax[axis]);
    }
  }
}

TAffineVector TMeshObjectList::GetBarycenter() const {
  TAffineVector sum;
  int count = 0;
  for (const TMeshObject& object : *this) object.ContributeToBarycenter(sum, count);
  return count > 0 ? sum * (1.0f / static_cast<float>(count)) : TAffineVector{};
}

void TMeshObjectList::Translate(const TAffineVector& delta) {
  for (TMeshObject& object : *this) object.Translate(delta);
}

int TMeshObjectList::TriangleCount() const {
  int count = 0;
  for (const TMeshObject& object : *this) count += object.TriangleCount();
  return count;
}
