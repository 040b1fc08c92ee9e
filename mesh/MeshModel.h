#pragma once
// The mesh model: mesh objects and a skeleton, filled by a registered reader and saved by a
// writer, with no drawing. TGLBaseMesh (GLBaseMesh.h) is the scene object that draws one; tools
// and tests that only read models use TMeshModel, or TAnimatedModel for what an actor keeps.
//
// Ownership: the model owns its mesh objects, face groups and skeleton. Loads throw EMeshError
// (MeshErrors.h); see LoadMeshFile.
#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "mesh/ActorAnimations.h"
#include "mesh/MeshObjects.h"
#include "mesh/MeshTypes.h"
#include "mesh/Skeleton.h"
#include "mesh/VectorFile.h"

class TModelMaterials;

class TMeshModel {
 public:
  TMeshModel();
  TMeshModel(const TMeshModel&) = delete;
  TMeshModel& operator=(const TMeshModel&) = delete;
  virtual ~TMeshModel();

  TMeshObjectList& MeshObjects() { return meshObjects_; }
  const TMeshObjectList& MeshObjects() const { return meshObjects_; }
  TSkeleton& Skeleton() { return skeleton_; }
  const TSkeleton& Skeleton() const { return skeleton_; }

  // --- properties
  TMeshNormalsOrientation NormalsOrientation() const { return normalsOrientation_; }
  void SetNormalsOrientation(TMeshNormalsOrientation orientation);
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
  // Both also move the placement of the skeleton and of each skeleton mesh object, so that a pose
  // keeps what they did.
  void PerformAutoScaling();
  void PerformAutoCentering();

  // --- what readers fill beside the geometry
  // Frames under reference: morph targets (the fewest over morphable mesh objects), skeleton
  // frames, or 0 for aarNone.
  int FrameCountOf(TActorAnimationReference reference) const;
  // The animations an actor keeps, to which an SMD file adds one; none for other models.
  virtual TActorAnimations* AnimationList() { return nullptr; }
  // Where readers put the materials a file names; none for a model that is not drawn.
  virtual TModelMaterials* Materials() { return nullptr; }

  // The geometry changed; a drawn model drops what it made of the old one.
  virtual void StructureChanged() {}

 protected:
  // After every successful load: marks the structure changed.
  virtual void AfterMeshLoaded();
  // Clears the model at the start of a load that replaces it: mesh objects and skeleton.
  virtual void ClearModel();
  // Around every read, whatever its outcome.
  virtual void BeforeRead() {}
  virtual void AfterRead() {}

 private:
  // Hands the reader its input: the stream or the file being loaded.
  using TReadStep = std::function<void(TVectorFile& reader)>;
  void ReplaceModel(const std::string& fileName, const TReadStep& read);
  void ReadWithFormat(const std::string& fileName, const TReadStep& read);

  TMeshNormalsOrientation normalsOrientation_ = mnoDefault;
  TMeshAutoCenterings autoCentering_ = 0;
  TVector autoScaling_{1, 1, 1, 1};
  TMeshObjectList meshObjects_{this};
  TSkeleton skeleton_{this};
};

// A model that keeps the animations its files name, as an actor does, without drawing.
class TAnimatedModel : public TMeshModel {
 public:
  TActorAnimations Animations{*this};
  TActorAnimations* AnimationList() override { return &Animations; }

 protected:
  void ClearModel() override;
};
