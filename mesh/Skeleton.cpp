// Bones, frames and the current pose. Sections: bone lists; bones; frames; skeleton.
#include "mesh/Skeleton.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "mesh/MeshErrors.h"
#include "mesh/MeshModel.h"
#include "glscene/math/VectorGeometry.h"

// --- bone lists

TSkeletonBoneList::~TSkeletonBoneList() = default;

// The bone is built with this list as its owner, so it takes the same skeleton pointer. A new bone
// can bring a new id, so the skeleton's id table is dropped; TSkeleton::BoneByID rebuilds it on
// its next call.
TSkeletonBone& TSkeletonBoneList::AddBone(std::int32_t boneID, const std::string& name) {
  bones_.push_back(std::make_unique<TSkeletonBone>(*this, boneID, name));
  if (skeleton_ != nullptr) skeleton_->FlushBoneByIDCache();
  return *bones_.back();
}

// Each child's override tests the child itself before searching its own children. The search is
// therefore depth-first with parents first, and for a repeated id it returns the first bone in
// that order.
TSkeletonBone* TSkeletonBoneList::BoneByID(std::int32_t boneID) const {
  for (const auto& bone : bones_)
    if (TSkeletonBone* found = bone->BoneByID(boneID)) return found;
  return nullptr;
}

TSkeletonBone* TSkeletonBoneList::BoneByName(const std::string& name) const {
  for (const auto& bone : bones_)
    if (TSkeletonBone* found = bone->BoneByName(name)) return found;
  return nullptr;
}

// Direct children plus every child's own subtree. Example: two root bones, one with three
// children, gives 2 + 0 + 3 = 5.
int TSkeletonBoneList::BoneCount() const {
  int count = Count();
  for (const auto& bone : bones_) count += bone->BoneCount();
  return count;
}

// Frees whole subtrees. The id table holds raw pointers into them, so it must be dropped.
void TSkeletonBoneList::Clear() {
  bones_.clear();
  if (skeleton_ != nullptr) skeleton_->FlushBoneByIDCache();
}

// Parents run before their children, because each bone multiplies by its owner's GlobalMatrix,
// which must already be current.
void TSkeletonBoneList::PrepareGlobalMatrices() {
  for (const auto& bone : bones_) bone->PrepareGlobalMatrices();
}

// --- bones

TSkeletonBone::TSkeletonBone(TSkeletonBoneList& owner, std::int32_t boneID, std::string name)
    : TSkeletonBoneList(owner.Skeleton()), BoneID(boneID), Name(std::move(name)), owner_(owner) {}

TSkeletonBone* TSkeletonBone::BoneByID(std::int32_t boneID) const {
  if (BoneID == boneID) return const_cast<TSkeletonBone*>(this);
  return TSkeletonBoneList::BoneByID(boneID);
}

TSkeletonBone* TSkeletonBone::BoneByName(const std::string& name) const {
  if (Name == name) return const_cast<TSkeletonBone*>(this);
  return TSkeletonBoneList::BoneByName(name);
}

// The base Clear frees the children and also drops the skeleton's id table.
void TSkeletonBone::Clear() {
  TSkeletonBoneList::Clear();
  BoneID = 0;
  Name.clear();
}

void TSkeletonBone::PrepareGlobalMatrices() {
  const std::vector<TMatrix>& local = Skeleton()->CurrentFrame().LocalMatrixList();
  // The pose has one entry per position. Example: a bone with id 5 and a pose of five positions
  // (ids 0 to 4) throws here.
  if (BoneID < 0 || static_cast<std::size_t>(BoneID) >= local.size()) throw EListError(BoneID);
  // With row vectors the local matrix comes first; this bone's result is then read by its children
  // in the call below.
  GlobalMatrix = MatrixMultiply(local[static_cast<std::size_t>(BoneID)], owner_.GlobalMatrix);
  TSkeletonBoneList::PrepareGlobalMatrices();
}

// --- frames

TMatrix EulerBoneMatrix(const TAffineVector& rotation, const TAffineVector& position) {
  // Rotations are applied in the order X, then Y, then Z. The translation goes into the fourth row
  // only after all rotations are done.
  TMatrix m = IdentityMatrix();
  // A zero angle's factor is the identity: skipping it saves work and changes nothing.
  if (rotation.x != 0) m = MatrixMultiply(m, CreateRotationMatrixX(rotation.x));
  if (rotation.y != 0) m = MatrixMultiply(m, CreateRotationMatrixY(rotation.y));
  if (rotation.z != 0) m = MatrixMultiply(m, CreateRotationMatrixZ(rotation.z));
  m[3][0] = position.x;
  m[3][1] = position.y;
  m[3][2] = position.z;
  m[3][3] = 1;
  return m;
}

// The cache fills once and is reused until it is flushed. Its length follows Position; a missing
// quaternion or angle entry gives no rotation. Example: three positions and two quaternions give a
// third matrix that is the identity moved to position 2.
const std::vector<TMatrix>& TSkeletonFrame::LocalMatrixList() {
  if (!localMatrices_.empty()) return localMatrices_;
  for (int i = 0; i < Position.Count(); ++i) {
    if (RotationKind == frkQuaternions) {
      TMatrix m = i < Quaternion.Count() ? QuaternionToMatrix(Quaternion[i]) : IdentityMatrix();
      m[3][0] = Position[i].x;
      m[3][1] = Position[i].y;
      m[3][2] = Position[i].z;
      localMatrices_.push_back(m);
    } else {
      localMatrices_.push_back(EulerBoneMatrix(i < Rotation.Count() ? Rotation[i] : TAffineVector{}, Position[i]));
    }
  }
  return localMatrices_;
}

// The owner is not copied. Matrices cached from the old lists would be stale, hence the flush.
void TSkeletonFrame::Assign(const TSkeletonFrame& source) {
  Name = source.Name;
  Position = source.Position;
  Rotation = source.Rotation;
  Quaternion = source.Quaternion;
  RotationKind = source.RotationKind;
  FlushLocalMatrixList();
}

// --- skeleton

TSkeletonFrame& TSkeleton::CurrentFrame() {
  // The pose is a copy, so later edits to Frames[0] do not reach it until it is set again.
  if (currentFrame_ == nullptr) {
    if (Frames.Empty()) throw EListError(0);
    currentFrame_ = std::make_unique<TSkeletonFrame>();
    currentFrame_->Assign(Frames[0]);
  }
  return *currentFrame_;
}

// Copies the frame, so a temporary such as Lerp's blend is fine to pass.
void TSkeleton::SetCurrentFrame(const TSkeletonFrame& frame) {
  if (currentFrame_ == nullptr) currentFrame_ = std::make_unique<TSkeletonFrame>();
  currentFrame_->Assign(frame);
}

namespace {

// Equal ends are returned exactly, with no rounding from t.
TAffineVector LerpVector(const TAffineVector& a, const TAffineVector& b, float t) {
  return a == b ? a : a + (b - a) * t;
}

// Spherical interpolation along the shorter arc; nearly equal rotations blend linearly.
TQuaternion Slerp(const TQuaternion& a, const TQuaternion& b, float t) {
  // The four-dimensional dot product of the quaternions. q and -q are the same rotation, so a
  // negative value flips b through wb to take the shorter arc.
  float cosine = VectorDotProduct(a.imagPart, b.imagPart) + a.realPart * b.realPart;
  const float sign = cosine < 0 ? -1.0f : 1.0f;
  cosine *= sign;
  float wa = 1 - t, wb = t * sign;
  // Near 1 the sine approaches zero and the division would blow up, so the linear weights stay.
  // Example: cosine 0 and t = 0.5 give weights sin(pi/4) / 1, about 0.707 each.
  if (cosine < 0.9995f) {
    const float angle = std::acos(cosine);
    const float sine = std::sin(angle);
    wa = std::sin((1 - t) * angle) / sine;
    wb = sign * std::sin(t * angle) / sine;
  }
  return {a.imagPart * wa + b.imagPart * wb, a.realPart * wa + b.realPart * wb};
}

}  // namespace

// Each list is blended up to the shorter count; frames with 10 and 8 positions give 8. The name
// and rotation kind come from the first frame.
void TSkeleton::Lerp(int index1, int index2, float lerpFactor) {
  const TSkeletonFrame& a = Frames[index1];
  const TSkeletonFrame& b = Frames[index2];
  TSkeletonFrame blend;
  blend.Name = a.Name;
  blend.RotationKind = a.RotationKind;
  for (int i = 0; i < std::min(a.Position.Count(), b.Position.Count()); ++i)
    blend.Position.Add(LerpVector(a.Position[i], b.Position[i], lerpFactor));
  for (int i = 0; i < std::min(a.Rotation.Count(), b.Rotation.Count()); ++i)
    blend.Rotation.Add(LerpVector(a.Rotation[i], b.Rotation[i], lerpFactor));
  for (int i = 0; i < std::min(a.Quaternion.Count(), b.Quaternion.Count()); ++i)
    blend.Quaternion.Add(Slerp(a.Quaternion[i], b.Quaternion[i], lerpFactor));
  SetCurrentFrame(blend);
}

namespace {

// Depth-first like the recursive search, and like it keeping the first bone of a repeated id:
// the bind pose is built with the search, so posing through the table must find the same bone.
void AddBonesToTable(const TSkeletonBoneList& list, std::unordered_map<std::int32_t, TSkeletonBone*>& table,
                     std::int64_t& size) {
  for (int i = 0; i < list.Count(); ++i) {
    TSkeletonBone& bone = list[i];
    // A bone with a negative id is left out of the table, but its children are still visited.
    if (bone.BoneID >= 0) {
      table.try_emplace(bone.BoneID, &bone);
      // The size is the highest id plus one: ids 0 and 7 give 8. 64 bits keep the largest int32 id
      // plus one from overflowing.
      size = std::max<std::int64_t>(size, std::int64_t{bone.BoneID} + 1);
    }
    AddBonesToTable(bone, table, size);
  }
}

}  // namespace

// Starts empty so that ids of bones already removed do not linger.
void TSkeleton::BuildBoneTable() {
  boneByID_.clear();
  boneTableSize_ = 0;
  AddBonesToTable(RootBones, boneByID_, boneTableSize_);
  boneTableBuilt_ = true;
}

TSkeletonBone* TSkeleton::BoneByID(std::int32_t boneID) {
  if (!boneTableBuilt_) BuildBoneTable();
  // With ids 0 and 7, id 3 returns null, while 8 or -1 throw.
  if (boneID < 0 || boneID >= boneTableSize_) throw EListError(boneID);
  const auto found = boneByID_.find(boneID);
  return found != boneByID_.end() ? found->second : nullptr;
}

void TSkeleton::PoseMeshes(bool normalize) {
  // Without an owner or mesh objects, even the bone matrices are left as they were.
  if (owner_ == nullptr || owner_->MeshObjects().Empty()) return;
  // Computed once here, before any mesh object reads them; objects that are not skeletal are
  // skipped.
  ComputeBoneMatrices();
  for (TMeshObject& object : owner_->MeshObjects())
    if (auto* skeletal = dynamic_cast<TSkeletonMeshObject*>(&object)) skeletal->ApplyPose(normalize);
}

// Dropping the current pose makes the next CurrentFrame copy frame 0 again, or throw when no frame
// is left.
void TSkeleton::Clear() {
  FlushBoneByIDCache();
  RootBones.Clear();
  Frames.Clear();
  currentFrame_.reset();
  Placement = {};
}
