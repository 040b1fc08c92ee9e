#pragma once
// The mesh scene object: a material object that owns a model (mesh objects and a skeleton),
// fills it through a registered reader, and draws it.
//
// Ownership: the base mesh owns its mesh objects, face groups and skeleton. The material
// libraries are not owned: the base mesh watches its own and lightmap libraries and forgets them
// when they are destroyed. Loads throw EMeshError (MeshErrors.h); see LoadMeshFile.
#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "mesh/MeshObjects.h"
#include "mesh/MeshTypes.h"
#include "mesh/Skeleton.h"
#include "mesh/VectorFile.h"
#include "platform/scene/GLSceneObject.h"

class TGLBaseMesh : public TGLMaterialObject {
 public:
  TGLBaseMesh();
  ~TGLBaseMesh() override;

  TMeshObjectList& MeshObjects() { return meshObjects_; }
  const TMeshObjectList& MeshObjects() const { return meshObjects_; }
  TSkeleton& Skeleton() { return skeleton_; }
  const TSkeleton& Skeleton() const { return skeleton_; }

  // --- properties
  TMeshNormalsOrientation NormalsOrientation() const { return normalsOrientation_; }
  void SetNormalsOrientation(TMeshNormalsOrientation orientation);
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
  TMeshAutoCenterings AutoCentering() const { return autoCentering_; }
  void SetAutoCentering(TMeshAutoCenterings centering) { autoCentering_ = centering; }
  // Component-wise scale applied to positions after each load; w is carried, not used.
  const TVector& AutoScaling() const { return autoScaling_; }
  void SetAutoScaling(const TVector& scaling) { autoScaling_ = scaling; }
  bool SkipMissingTextures = false;

  // --- loading and saving
  // Replaces the model with the file's contents; an empty name does nothing. The file is opened
  // as a TModelFile (ModelFile.h) before anything else: a missing file throws EFOpenError("File
  // not found: \"NAME\"") before anything is cleared; any other open failure throws EFOpenError
  // too. Then the steps of LoadMeshStream run, with the reader's ReadModelFile.
  void LoadMeshFile(const std::string& fileName);
  // Clears the model (ClearModel), then reads stream with the reader registered for fileName's
  // extension (EInvalidVectorFile when none, after the clear). A reader's error propagates; what
  // it added stays and the after-load steps (auto scaling, auto centering, AfterMeshLoaded) do
  // not run.
  void LoadMeshStream(const std::string& fileName, std::istream& stream);
  // Read into the existing model without clearing; only AfterMeshLoaded runs afterwards.
  void AddMeshFile(const std::string& fileName);
  void AddMeshStream(const std::string& fileName, std::istream& stream);
  // Writes the model with the writer registered for fileName's extension: EInvalidVectorFile
  // for an unknown extension, EMeshError("Saving is not supported") for a format that only
  // reads, before anything is written. The file is replaced whole or not at all
  // (ReplacementFile.h); a failure to write it throws EFOpenError("Cannot create file \"NAME\":
  // REASON") and leaves what was there.
  void SaveToFile(const std::string& fileName);
  void SaveToStream(const std::string& fileName, std::ostream& stream);

  // --- geometry
  void GetExtents(TAffineVector& min, TAffineVector& max) const { meshObjects_.GetExtents(min, max); }
  TAffineVector GetBarycenter() const { return meshObjects_.GetBarycenter(); }
  // Per axis the larger of |min| and |max| of the extents (1e30 without positions); cached until
  // the next structure change.
  TVector AxisAlignedDimensionsUnscaled();
  // Both also move the placement of the skeleton and of each skeleton mesh object, so that a pose
  // keeps what they did.
  void PerformAutoScaling();
  void PerformAutoCentering();

  // --- materials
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
  // After every successful load: marks the structure changed.
  virtual void AfterMeshLoaded();
  // Clears the model at the start of a load that replaces it: mesh objects (after dropping
  // their caches) and skeleton.
  virtual void ClearModel();

 private:
  // Hands the reader its input: the stream or the file being loaded.
  using TReadStep = std::function<void(TVectorFile& reader)>;
  void ReplaceModel(const std::string& fileName, const TReadStep& read);
  void ReadWithFormat(const std::string& fileName, const TReadStep& read);
  void WatchLibrary(TGLMaterialLibrary*& slot, int& token, TGLMaterialLibrary* library);
  void RenderGeometryPasses(TRenderContextInfo& rci);

  TMeshNormalsOrientation normalsOrientation_ = mnoDefault;
  TGLMaterialLibrary* materialLibrary_ = nullptr;
  TGLMaterialLibrary* lightmapLibrary_ = nullptr;
  int materialLibraryWatch_ = 0;
  int lightmapLibraryWatch_ = 0;
  TVector axisAlignedDimensionsCache_{-1, 0, 0, 0};
  bool useMeshMaterials_ = true;
  bool overlaySkeleton_ = false;
  TMeshAutoCenterings autoCentering_ = 0;
  TVector autoScaling_{1, 1, 1, 1};
  bool materialLibraryCachesPrepared_ = false;
  TMeshObjectList meshObjects_{this};
  TSkeleton skeleton_{this};
};

// Static geometry, drawn through the scene's compiled list.
class TGLFreeForm : public TGLBaseMesh {
 public:
  TGLFreeForm() { SetUseMeshMaterials(true); }
};
