#pragma once
// The materials a model file asks for, handed by its reader to whoever draws the model: the
// drawing keeps them in its material libraries (GLBaseMesh.h). A model that is only read (a tool,
// a test) has nowhere to keep them, and its readers make none.
#include <optional>
#include <string>

#include "glscene/math/VectorTypes.h"

// Front-face colours as RGBA, and the specular exponent 0 .. 128.
struct TModelFaceColors {
  TColorVector ambient, diffuse, specular;
  float shininess = 0;
};

struct TModelMaterial {
  std::string name;
  // Unset: the library's default colours.
  std::optional<TModelFaceColors> front;
  // The picture of the texture, read from this file when not empty; a missing file fails the load
  // unless the model skips missing textures. A texture that is read is switched on and modulates.
  std::string textureFile;
  // A texture material (SMD's): its texture is on, modulates and is filtered through mipmaps even
  // without a picture.
  bool textureMaterial = false;
};

class TModelMaterials {
 public:
  virtual ~TModelMaterials() = default;

  // Whether the model keeps materials for its face groups; without, readers make none.
  virtual bool KeepsMaterials() const = 0;
  virtual bool HasMaterial(const std::string& name) const = 0;
  virtual void AddMaterial(const TModelMaterial& material) = 0;
  // Whether the model keeps lightmaps; without, readers use none.
  virtual bool KeepsLightmaps() const = 0;
  // The index of the lightmap whose picture is read from textureFile, made if it is new.
  virtual int LightmapIndex(const std::string& textureFile) = 0;
};
