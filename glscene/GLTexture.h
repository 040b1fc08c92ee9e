#pragma once
// A material's texture: an RGB image uploaded on first use in each GL context, with its
// environment mode, filters and coordinate generation applied while the material is applied.
#include <memory>

#include "platform/image/Image.h"
#include "glscene/math/VectorTypes.h"
#include "glscene/GLContextHandles.h"
#include "glscene/RenderContextInfo.h"

enum TGLTextureMode { tmDecal, tmModulate, tmBlend, tmReplace };
enum TGLMinFilter {
  miNearest,
  miLinear,
  miNearestMipmapNearest,
  miLinearMipmapNearest,
  miNearestMipmapLinear,
  miLinearMipmapLinear
};
enum TGLMagFilter { maNearest, maLinear };
// tmmUser: coordinates come from the mesh; tmmSphere: OpenGL's sphere-map generation of s and t.
enum TGLTextureMappingMode { tmmUser, tmmSphere };

class TGLTexture {
 public:
  bool Disabled = true;
  TGLTextureMode TextureMode = tmDecal;
  TGLMinFilter MinFilter = miLinearMipmapLinear;
  TGLMagFilter MagFilter = maLinear;
  TGLTextureMappingMode MappingMode = tmmUser;
  TColorVector EnvColor{0, 0, 0, 0};

  // Shared, so that many materials may show one picture; a new image is uploaded on next use.
  void SetImage(std::shared_ptr<const Image> image);
  const Image* Picture() const { return image_.get(); }
  bool Enabled() const { return !Disabled && image_ != nullptr; }

  void Apply(TRenderContextInfo& rci);
  void UnApply(TRenderContextInfo& rci);
  // The GL texture name in the current context, uploading the image first if needed.
  TGLuint Bind();

 private:
  void Upload();

  std::shared_ptr<const Image> image_;
  TGLTextureHandle handle_;
};
