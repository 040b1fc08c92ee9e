#pragma once
// Materials: face colours, blending and a texture, applied around an object's geometry; named
// library materials that many objects share; and the library that owns them.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "glscene/GLColor.h"
#include "glscene/GLTexture.h"

enum TBlendingMode { bmOpaque, bmTransparency, bmAdditive };

// The OpenGL material colours of one side of a face. Defaults are OpenGL's own.
struct TGLFaceProperties {
  TGLColor Ambient{TColorVector{0.2f, 0.2f, 0.2f, 1}};
  TGLColor Diffuse{TColorVector{0.8f, 0.8f, 0.8f, 1}};
  TGLColor Emission{TColorVector{0, 0, 0, 1}};
  TGLColor Specular{TColorVector{0, 0, 0, 1}};
  float Shininess = 0;

  void Apply(GLenum face) const;
};

class TGLMaterialLibrary;
class TGLLibMaterial;

class TGLMaterial {
 public:
  TGLFaceProperties FrontProperties;
  TGLFaceProperties BackProperties;
  TBlendingMode BlendingMode = bmOpaque;
  TGLTexture Texture;

  // A material that names a library material applies that one instead of its own settings.
  void SetMaterialLibrary(TGLMaterialLibrary* library) { library_ = library; }
  TGLMaterialLibrary* MaterialLibrary() const { return library_; }
  void SetLibMaterialName(const std::string& name) { libMaterialName_ = name; }
  const std::string& LibMaterialName() const { return libMaterialName_; }
  // The library material named, or none when no library is set or no material has that name.
  TGLLibMaterial* LibMaterial() const;

  // Whether drawing with this material blends (after library lookup): such objects draw last.
  bool Blended() const;
  void Apply(TRenderContextInfo& rci);
  // Answers whether the geometry must be drawn again for another pass.
  bool UnApply(TRenderContextInfo& rci);

 private:
  void ApplyOwn(TRenderContextInfo& rci);
  void UnApplyOwn(TRenderContextInfo& rci);

  TGLMaterialLibrary* library_ = nullptr;
  std::string libMaterialName_;
};

class TGLLibMaterial {
 public:
  explicit TGLLibMaterial(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  TGLMaterial Material;

  void Apply(TRenderContextInfo& rci) { Material.Apply(rci); }
  bool UnApply(TRenderContextInfo& rci) { return Material.UnApply(rci); }

 private:
  std::string name_;
};

class TGLMaterialLibrary {
 public:
  TGLMaterialLibrary() = default;
  TGLMaterialLibrary(const TGLMaterialLibrary&) = delete;
  TGLMaterialLibrary& operator=(const TGLMaterialLibrary&) = delete;
  // Tells every watcher, in the order they started watching, that the library is going away.
  ~TGLMaterialLibrary();

  // Objects that keep a pointer to the library watch it: onDestroy runs once from the
  // destructor. Returns a token (never 0) for StopWatching, which a watcher calls before it dies
  // or lets go of the library; an unknown token is ignored.
  int WatchDestruction(std::function<void()> onDestroy);
  void StopWatching(int token);

  TGLLibMaterial& Add(const std::string& name);
  // A material whose enabled texture shows the given picture.
  TGLLibMaterial& AddTextureMaterial(const std::string& name, std::shared_ptr<const Image> image);
  // Exact, case-sensitive match; none when absent.
  TGLLibMaterial* LibMaterialByName(const std::string& name) const;
  int Count() const { return static_cast<int>(materials_.size()); }
  TGLLibMaterial& operator[](int index) { return *materials_[static_cast<std::size_t>(index)]; }

 private:
  std::vector<std::unique_ptr<TGLLibMaterial>> materials_;
  std::vector<std::pair<int, std::function<void()>>> watchers_;
  int lastWatchToken_ = 0;
};
