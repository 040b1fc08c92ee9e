// The mesh model: properties, loading and saving, geometry. Sections: properties; loading;
// geometry; frames.
#include "mesh/MeshModel.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "mesh/MeshErrors.h"
#include "mesh/ModelFile.h"
#include "platform/files/ReplacementFile.h"
#include "glscene/math/VectorGeometry.h"

TMeshModel::TMeshModel() = default;

TMeshModel::~TMeshModel() = default;

// --- properties

void TMeshModel::SetNormalsOrientation(TMeshNormalsOrientation orientation) {
  // Setting the current orientation again returns early, so StructureChanged fires only on a real
  // change.
  if (orientation == normalsOrientation_) return;
  normalsOrientation_ = orientation;
  StructureChanged();
}

// --- loading

void TMeshModel::ClearModel() {
  // Only the geometry goes; orientation, auto scaling and auto centring settings carry over to the
  // next load.
  meshObjects_.Clear();
  skeleton_.Clear();
}

void TMeshModel::ReadWithFormat(const std::string& fileName, const TReadStep& read) {
  // The reader is made before BeforeRead, so a failure here, such as an unregistered extension,
  // runs neither hook.
  const TVectorFileClass vectorFileClass = FindMeshFormat(fileName);
  const std::unique_ptr<TVectorFile> reader = vectorFileClass(*this);
  reader->SetSourceName(fileName);
  reader->SetNormalsOrientation(normalsOrientation_);
  BeforeRead();
  try {
    read(*reader);
  } catch (...) {
    AfterRead();
    throw;
  }
  AfterRead();
}

void TMeshModel::ReplaceModel(const std::string& fileName, const TReadStep& read) {
  ClearModel();
  ReadWithFormat(fileName, read);
  // Scaling precedes centring, so the offset uses scaled positions: scale 2 on x values 1 and 3
  // gives 2 and 6, then a move of -4.
  PerformAutoScaling();
  PerformAutoCentering();
  AfterMeshLoaded();
}

void TMeshModel::LoadMeshFile(const std::string& fileName) {
  if (fileName.empty()) return;
  // The file is opened before ReplaceModel clears anything, so a failure to open leaves the
  // current model as it was.
  TModelFile file(fileName);
  // The lambda holds file by reference, which stays valid since ReplaceModel finishes before file
  // leaves scope.
  ReplaceModel(fileName, [&file](TVectorFile& reader) { reader.ReadModelFile(file); });
}

void TMeshModel::LoadMeshStream(const std::string& fileName, std::istream& stream) {
  if (fileName.empty()) return;
  ReplaceModel(fileName, [&stream](TVectorFile& reader) { reader.ReadModel(stream); });
}

void TMeshModel::AddMeshFile(const std::string& fileName) {
  if (fileName.empty()) return;
  TModelFile file(fileName);
  // No ClearModel, scaling or centring here: added geometry lands next to the old as read.
  ReadWithFormat(fileName, [&file](TVectorFile& reader) { reader.ReadModelFile(file); });
  AfterMeshLoaded();
}

void TMeshModel::AddMeshStream(const std::string& fileName, std::istream& stream) {
  if (fileName.empty()) return;
  ReadWithFormat(fileName, [&stream](TVectorFile& reader) { reader.ReadModel(stream); });
  AfterMeshLoaded();
}

// The model is written to memory first: a format that cannot write, or a writer that fails
// half-way, never reaches the disk. The file is then replaced whole beside itself, so a failed
// save leaves the old file, and a path that is not a regular file of ours is never opened.
void TMeshModel::SaveToFile(const std::string& fileName) {
  if (fileName.empty()) return;
  std::ostringstream stream;
  SaveToStream(fileName, stream);
  const std::string bytes = stream.str();
  try {
    ReplacementFile file(fileName, 0666);
    std::fwrite(bytes.data(), 1, bytes.size(), file.Get());
    file.Commit();
  } catch (const EReplaceFileError& error) {
    // The file name becomes the error's place, so MessageWithPlace shows it on a second line.
    throw EFOpenError("Cannot create file \"" + fileName + "\": " + error.Problem(), fileName);
  }
}

void TMeshModel::SaveToStream(const std::string& fileName, std::ostream& stream) {
  if (fileName.empty()) return;
  const std::unique_ptr<TVectorFile> writer = FindMeshFormat(fileName)(*this);
  if ((writer->Capabilities() & dfcWrite) == 0) throw EMeshError("Saving is not supported", fileName);
  writer->SetSourceName(fileName);
  writer->SetNormalsOrientation(normalsOrientation_);
  writer->WriteModel(stream);
}

void TMeshModel::AfterMeshLoaded() { StructureChanged(); }

// --- geometry

void TMeshModel::PerformAutoScaling() {
  const TVector& s = autoScaling_;
  // Exact comparison: only the default scale of 1 on x, y and z skips the pass; w is never read.
  if (s.x == 1 && s.y == 1 && s.z == 1) return;
  for (TMeshObject& object : meshObjects_) {
    // Component-wise: a scale of (2, 1, 0.5) takes (1, 4, 6) to (2, 4, 3); normals are not
    // touched.
    for (TAffineVector& p : object.Positions) p = {p.x * s.x, p.y * s.y, p.z * s.z};
    if (auto* skeletal = dynamic_cast<TSkeletonMeshObject*>(&object)) skeletal->Placement.ThenScale({s.x, s.y, s.z});
  }
  skeleton_.Placement.ThenScale({s.x, s.y, s.z});
}

// Without a centring flag the offset is zero: the passes over the positions are left out.
void TMeshModel::PerformAutoCentering() {
  if (autoCentering_ == 0) return;
  TAffineVector offset;
  if ((autoCentering_ & macUseBarycenter) != 0) {
    offset = -meshObjects_.GetBarycenter();
  } else {
    TAffineVector min, max;
    meshObjects_.GetExtents(min, max);
    const unsigned flags[3] = {macCenterX, macCenterY, macCenterZ};
    for (std::size_t axis = 0; axis < 3; ++axis)
      if ((autoCentering_ & flags[axis]) != 0) offset[axis] = -(min[axis] + max[axis]) / 2;
  }
  meshObjects_.Translate(offset);
  for (TMeshObject& object : meshObjects_)
    if (auto* skeletal = dynamic_cast<TSkeletonMeshObject*>(&object)) skeletal->Placement.ThenMove(offset);
  skeleton_.Placement.ThenMove(offset);
}

// --- frames

int TMeshModel::FrameCountOf(TActorAnimationReference reference) const {
  switch (reference) {
    case aarMorph: {
      // -1 means no morphable object seen yet, so the first count is taken as is; targets 5 and 3
      // give 3, none gives 0.
      int fewest = -1;
      for (const TMeshObject& object : MeshObjects())
        if (const auto* morphable = dynamic_cast<const TMorphableMeshObject*>(&object)) {
          const int count = static_cast<int>(morphable->MorphTargets.size());
          fewest = fewest < 0 ? count : std::min(fewest, count);
        }
      return std::max(fewest, 0);
    }
    case aarSkeleton: return Skeleton().Frames.Count();
    case aarNone: break;
  }
  return 0;
}

// Animations name frames of the model being replaced.
void TAnimatedModel::ClearModel() {
  // Only replacing loads reach this; AddMeshFile and AddMeshStream keep the existing animations.
  Animations.Clear();
  TMeshModel::ClearModel();
}
