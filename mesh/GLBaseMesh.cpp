// The base mesh: properties and their side effects, the scene around a read, geometry queries and
// material caches. Sections: life; properties; reading; geometry; materials. Drawing lives in
// MeshDrawing.cpp, the materials readers make in LibraryMaterials.cpp.
#include "mesh/GLBaseMesh.h"

#include <cmath>

#include "mesh/MeshDrawing.h"
#include "glscene/GLMaterial.h"
#include "glscene/GLScene.h"

// --- life

TGLBaseMesh::TGLBaseMesh() = default;

TGLBaseMesh::~TGLBaseMesh() {
  if (materialLibrary_ != nullptr) materialLibrary_->StopWatching(materialLibraryWatch_);
  if (lightmapLibrary_ != nullptr) lightmapLibrary_->StopWatching(lightmapLibraryWatch_);
  DropMaterialLibraryCache();
}

// --- properties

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
  for (TMeshObject& object : MeshObjects()) object.PrepareFaceGroups();
  TGLMaterialObject::StructureChanged();
}

// --- reading

void TGLBaseMesh::ClearModel() {
  DropMaterialLibraryCache();
  TMeshModel::ClearModel();
}

void TGLBaseMesh::BeforeRead() {
  if (Scene() != nullptr) Scene()->BeginUpdate();
}

void TGLBaseMesh::AfterRead() {
  if (Scene() != nullptr) Scene()->EndUpdate();
}

// --- geometry

TVector TGLBaseMesh::AxisAlignedDimensionsUnscaled() {
  if (axisAlignedDimensionsCache_.x < 0) {
    TAffineVector min, max;
    GetExtents(min, max);
    for (std::size_t axis = 0; axis < 3; ++axis)
      axisAlignedDimensionsCache_[axis] = std::max(std::fabs(min[axis]), std::fabs(max[axis]));
  }
  return axisAlignedDimensionsCache_;
}

// --- materials

void TGLBaseMesh::PrepareMaterialLibraryCache() {
  PrepareMaterialCaches(MeshObjects(), materialLibrary_);
  materialLibraryCachesPrepared_ = true;
}

void TGLBaseMesh::DropMaterialLibraryCache() {
  if (!materialLibraryCachesPrepared_) return;
  DropMaterialCaches(MeshObjects());
  materialLibraryCachesPrepared_ = false;
}
