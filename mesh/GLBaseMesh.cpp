// The base mesh: properties and their side effects, loading and saving, geometry queries and
// material caches. Sections: life; properties; loading; geometry; materials. Drawing lives in
// MeshDrawing.cpp.
#include "mesh/GLBaseMesh.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "mesh/MeshErrors.h"
#include "mesh/ModelFile.h"
#include "platform/files/ReplacementFile.h"
#include "platform/math/VectorGeometry.h"
#include "platform/scene/GLMaterial.h"
#include "platform/scene/GLScene.h"

namespace {

// Holds the scene in its update state for one read, whatever the read's outcome.
class SceneUpdate {
 public:
  explicit SceneUpdate(TGLScene* scene) : scene_(scene) {
    if (scene_ != nullptr) scene_->BeginUpdate();
  }
  ~SceneUpdate() {
    if (scene_ != nullptr) scene_->EndUpdate();
  }
  SceneUpdate(const SceneUpdate&) = delete;
  SceneUpdate& operator=(const SceneUpdate&) = delete;

 private:
  TGLScene* scene_;
};

}  // namespace

// --- life

TGLBaseMesh::TGLBaseMesh() = default;

TGLBaseMesh::~TGLBaseMesh() {
  if (materialLibrary_ != nullptr) materialLibrary_->StopWatching(materialLibraryWatch_);
  if (lightmapLibrary_ != nullptr) lightmapLibrary_->StopWatching(lightmapLibraryWatch_);
  DropMaterialLibraryCache();
}

// --- properties

void TGLBaseMesh::SetNormalsOrientation(TMeshNormalsOrientation orientation) {
  if (orientation == normalsOrientation_) return;
  normalsOrientation_ = orientation;
  StructureChanged();
}

void TGLBaseMesh::WatchLibrary(TGLMaterialLibrary*& slot, int& token, TGLMaterialLibrary* library) {
  if (slot != nullptr) slot->StopWatching(token);
  slot = library;
  token = 0;
  if (library == nullptr) return;
  // The callback clears exactly the slot that points at the dying library.
  TGLMaterialLibrary** watched = &slot;
  token = library->WatchDestruction([this, watched] {
    if (watched == &materialLibrary_) {
      SetMaterialLibrary(nullptr);
    } else {
      SetLightmapLibrary(nullptr);
    }
  });
}

void TGLBaseMesh::SetMaterialLibrary(TGLMaterialLibrary* library) {
  if (library == materialLibrary_) return;
  DropMaterialLibraryCache();
  WatchLibrary(materialLibrary_, materialLibraryWatch_, library);
  StructureChanged();
}

void TGLBaseMesh::SetLightmapLibrary(TGLMaterialLibrary* library) {
  if (library == lightmapLibrary_) return;
  WatchLibrary(lightmapLibrary_, lightmapLibraryWatch_, library);
  StructureChanged();
}

void TGLBaseMesh::SetUseMeshMaterials(bool use) {
  if (use == useMeshMaterials_) return;
  useMeshMaterials_ = use;
  if (!use) DropMaterialLibraryCache();
  StructureChanged();
}

// The overlay is drawn into a still actor's compiled list, which must be made again.
void TGLBaseMesh::SetOverlaySkeleton(bool overlay) {
  if (overlay == overlaySkeleton_) return;
  overlaySkeleton_ = overlay;
  StructureChanged();
}

void TGLBaseMesh::StructureChanged() {
  axisAlignedDimensionsCache_.x = -1;
  DropMaterialLibraryCache();
  for (TMeshObject& object : meshObjects_) object.PrepareFaceGroups();
  TGLMaterialObject::StructureChanged();
}

// --- loading

void TGLBaseMesh::ClearModel() {
  DropMaterialLibraryCache();
  meshObjects_.Clear();
  skeleton_.Clear();
}

void TGLBaseMesh::ReadWithFormat(const std::string& fileName, const TReadStep& read) {
  const TVectorFileClass vectorFileClass = FindMeshFormat(fileName);
  const std::unique_ptr<TVectorFile> reader = vectorFileClass(*this);
  reader->SetSourceName(fileName);
  reader->SetNormalsOrientation(normalsOrientation_);
  SceneUpdate update(Scene());
  read(*reader);
}

void TGLBaseMesh::ReplaceModel(const std::string& fileName, const TReadStep& read) {
  ClearModel();
  ReadWithFormat(fileName, read);
  PerformAutoScaling();
  PerformAutoCentering();
  AfterMeshLoaded();
}

void TGLBaseMesh::LoadMeshFile(const std::string& fileName) {
  if (fileName.empty()) return;
  TModelFile file(fileName);
  ReplaceModel(fileName, [&file](TVectorFile& reader) { reader.ReadModelFile(file); });
}

void TGLBaseMesh::LoadMeshStream(const std::string& fileName, std::istream& stream) {
  if (fileName.empty()) return;
  ReplaceModel(fileName, [&stream](TVectorFile& reader) { reader.ReadModel(stream); });
}

void TGLBaseMesh::AddMeshFile(const std::string& fileName) {
  if (fileName.empty()) return;
  TModelFile file(fileName);
  ReadWithFormat(fileName, [&file](TVectorFile& reader) { reader.ReadModelFile(file); });
  AfterMeshLoaded();
}

void TGLBaseMesh::AddMeshStream(const std::string& fileName, std::istream& stream) {
  if (fileName.empty()) return;
  ReadWithFormat(fileName, [&stream](TVectorFile& reader) { reader.ReadModel(stream); });
  AfterMeshLoaded();
}

// The model is written to memory first: a format that cannot write, or a writer that fails
// half-way, never reaches the disk. The file is then replaced whole beside itself, so a failed
// save leaves the old file, and a path that is not a regular file of ours is never opened.
void TGLBaseMesh::SaveToFile(const std::string& fileName) {
  if (fileName.empty()) return;
  std::ostringstream stream;
  SaveToStream(fileName, stream);
  const std::string bytes = stream.str();
  try {
    ReplacementFile file(fileName, 0666);
    std::fwrite(bytes.data(), 1, bytes.size(), file.Get());
    file.Commit();
  } catch (const EReplaceFileError& error) {
    throw EFOpenError("Cannot create file \"" + fileName + "\": " + error.Problem(), fileName);
  }
}

void TGLBaseMesh::SaveToStream(const std::string& fileName, std::ostream& stream) {
  if (fileName.empty()) return;
  const std::unique_ptr<TVectorFile> writer = FindMeshFormat(fileName)(*this);
  if ((writer->Capabilities() & dfcWrite) == 0) throw EMeshError("Saving is not supported", fileName);
  writer->SetSourceName(fileName);
  writer->SetNormalsOrientation(normalsOrientation_);
  writer->WriteModel(stream);
}

void TGLBaseMesh::AfterMeshLoaded() { StructureChanged(); }

// --- geometry

void TGLBaseMesh::PerformAutoScaling() {
  const TVector& s = autoScaling_;
  if (s.x == 1 && s.y == 1 && s.z == 1) return;
  for (TMeshObject& object : meshObjects_) {
    for (TAffineVector& p : object.Positions) p = {p.x * s.x, p.y * s.y, p.z * s.z};
    if (auto* skeletal = dynamic_cast<TSkeletonMeshObject*>(&object)) skeletal->Placement.ThenScale({s.x, s.y, s.z});
  }
  skeleton_.Placement.ThenScale({s.x, s.y, s.z});
}

void TGLBaseMesh::PerformAutoCentering() {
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

TVector TGLBaseMesh::AxisAlignedDimensionsUnscaled() {
  if (axisAlignedDimensionsCache_.x < 0) {
    TAffineVector min, max;
    meshObjects_.GetExtents(min, max);
    for (std::size_t axis = 0; axis < 3; ++axis)
      axisAlignedDimensionsCache_[axis] = std::max(std::fabs(min[axis]), std::fabs(max[axis]));
  }
  return axisAlignedDimensionsCache_;
}

// --- materials

void TGLBaseMesh::PrepareMaterialLibraryCache() {
  meshObjects_.PrepareMaterialLibraryCache(materialLibrary_);
  materialLibraryCachesPrepared_ = true;
}

void TGLBaseMesh::DropMaterialLibraryCache() {
  if (!materialLibraryCachesPrepared_) return;
  meshObjects_.DropMaterialLibraryCache();
  materialLibraryCachesPrepared_ = false;
}
