#pragma once
// The mesh scene object: a material object that holds a mesh model (MeshModel.h), keeps the
// materials its files name in its own libraries, and draws it.
//
// The material libraries are not owned: the base mesh watches its own and lightmap libraries and
// forgets them when they are destroyed.
#include <string>

#include "mesh/MeshModel.h"
#include "mesh/ModelMaterials.h"
#include "glscene/GLSceneObject.h"

class TGLBaseMesh : public TGLMaterialObject, public TMeshModel {
 public:
  TGLBaseMesh();
  ~TGLBaseMesh() override;

  // --- properties
  // The library in which face groups look up their material names; distinct from
  // Material.MaterialLibrary().
  TGLMaterialLibrary* MaterialLibrary() const { return materialLibrary_; }
  void SetMaterialLibrary(TGLMaterialLibrary* library);
  TGLMaterialLibrary* LightmapLibrary() const { return lightmapLibrary_; }
  void SetLightmapLibrary(TGLMaterialLibrary* library);
  bool UseMeshMaterials() const { return useMeshMaterials_; }
  void SetUseMeshMaterials(bool use);
  bool OverlaySkeleton() const { return overlaySkeleton_; }
  void SetOverlaySkeleton(bool overlay);
  // Face groups' own materials may blend, and the skeleton's overlay writes no depth.
  bool DrawsOnlyOpaque() const override {
    return TGLMaterialObject::DrawsOnlyOpaque() && !(useMeshMaterials_ && materialLibrary_ != nullptr) &&
           !overlaySkeleton_;
  }

  // --- geometry
  // Per axis the larger of |min| and |max| of the extents (1e30 without positions); cached until
  // the next structure change.
  TVector AxisAlignedDimensionsUnscaled();

  // --- materials
  // The own and lightmap libraries, where readers put the materials a file names.
  TModelMaterials* Materials() override { return &libraryMaterials_; }
  void PrepareMaterialLibraryCache();
  void DropMaterialLibraryCache();
  bool MaterialLibraryCachesPrepared() const { return materialLibraryCachesPrepared_; }

  // --- drawing (MeshDrawing.cpp)
  void StructureChanged() override;
  void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren) override;
  void BuildList(TRenderContextInfo& rci) override { DrawMeshGeometry(rci); }
  // Draws every mesh object without touching materials.
  virtual void DrawMeshGeometry(TRenderContextInfo& rci);
  // Lets face-group library materials upload their textures before a list is compiled.
  virtual void PrepareBuildList(TRenderContextInfo& rci);

 protected:
  // Also drops the material caches.
  void ClearModel() override;
  // A read holds the scene in its update state.
  void BeforeRead() override;
  void AfterRead() override;

 private:
  // The libraries of a base mesh as the readers see them (LibraryMaterials.cpp).
  class LibraryMaterials : public TModelMaterials {
   public:
    explicit LibraryMaterials(TGLBaseMesh& mesh) : mesh_(mesh) {}
    bool KeepsMaterials() const override { return mesh_.materialLibrary_ != nullptr; }
    bool HasMaterial(const std::string& name) const override;
    void AddMaterial(const TModelMaterial& material) override;
    bool KeepsLightmaps() const override { return mesh_.lightmapLibrary_ != nullptr; }
    int LightmapIndex(const std::string& textureFile) override;

   private:
    TGLBaseMesh& mesh_;
  };

  void WatchLibrary(TGLMaterialLibrary*& slot, int& token, TGLMaterialLibrary* library);
  void RenderGeometryPasses(TRenderContextInfo& rci);

  TGLMaterialLibrary* materialLibrary_ = nullptr;
  TGLMaterialLibrary* lightmapLibrary_ = nullptr;
  int materialLibraryWatch_ = 0;
  int lightmapLibraryWatch_ = 0;
  TVector axisAlignedDimensionsCache_{-1, 0, 0, 0};
  bool useMeshMaterials_ = true;
  bool overlaySkeleton_ = false;
  bool materialLibraryCachesPrepared_ = false;
  LibraryMaterials libraryMaterials_{*this};
};

// Static geometry, drawn through the scene's compiled list.
class TGLFreeForm : public TGLBaseMesh {
 public:
  TGLFreeForm() { SetUseMeshMaterials(true); }
};
