/*
 * Turns a texture's settings into OpenGL calls. Bind creates the texture name and uploads the
 * image on first use, and only rebinds it after that. Apply enables texturing, binds, and sets the
 * environment mode, the environment colour and optional sphere-map generation; UnApply switches
 * these enables off again. SetImage destroys the handle, so the next Bind uploads the new picture.
 * The enum-to-GL helpers throw std::logic_error on a value outside their switch.
 */
#include "glscene/GLTexture.h"

#include <GL/glu.h>

#include <stdexcept>

namespace {

GLint GLMinFilter(TGLMinFilter filter) {
  switch (filter) {
    case miNearest: return GL_NEAREST;
    case miLinear: return GL_LINEAR;
    case miNearestMipmapNearest: return GL_NEAREST_MIPMAP_NEAREST;
    case miLinearMipmapNearest: return GL_LINEAR_MIPMAP_NEAREST;
    case miNearestMipmapLinear: return GL_NEAREST_MIPMAP_LINEAR;
    case miLinearMipmapLinear: return GL_LINEAR_MIPMAP_LINEAR;
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer.
  throw std::logic_error("TGLTexture::Upload(): unknown minifying filter");
}

// The two plain filters read level 0 alone; every other filter samples mipmap levels, so Upload
// must build them.
bool UsesMipmaps(TGLMinFilter filter) { return filter != miNearest && filter != miLinear; }

GLint GLTextureMode(TGLTextureMode mode) {
  switch (mode) {
    case tmDecal: return GL_DECAL;
    case tmModulate: return GL_MODULATE;
    case tmBlend: return GL_BLEND;
    case tmReplace: return GL_REPLACE;
  }
  throw std::logic_error("TGLTexture::Apply(): unknown texture mode");
}

// A two-channel image has no format here and throws.
GLenum PixelFormat(int channels) {
  switch (channels) {
    case 1: return GL_LUMINANCE;
    case 3: return GL_RGB;
    case 4: return GL_RGBA;
  }
  throw std::logic_error("TGLTexture::Upload(): images have 1, 3 or 4 channels");
}

}  // namespace

void TGLTexture::SetImage(std::shared_ptr<const Image> image) {
  image_ = std::move(image);
  handle_.DestroyHandle();
}

TGLuint TGLTexture::Bind() {
  // A zero handle means this context has no texture yet. Allocation and upload then happen under
  // the new binding, and Upload must follow the bind because glTexImage2D and glTexParameteri act
  // on the bound texture.
  if (handle_.Handle() == 0) {
    glBindTexture(GL_TEXTURE_2D, handle_.AllocateHandle());
    Upload();
  } else {
    glBindTexture(GL_TEXTURE_2D, handle_.Handle());
  }
  return handle_.Handle();
}

// Filters belong to the texture object, so they are set once here rather than on every apply.
// Mipmapped filters get their levels from GLU, which also rescales to powers of two.
void TGLTexture::Upload() {
  const GLenum format = PixelFormat(image_->channels);
  // Rows are tightly packed bytes: a 3-channel image 5 pixels wide has 15-byte rows, which the
  // default 4-byte alignment would misread.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (UsesMipmaps(MinFilter)) {
    gluBuild2DMipmaps(GL_TEXTURE_2D, image_->channels, image_->width, image_->height, format, GL_UNSIGNED_BYTE,
                      image_->pixels.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, image_->channels, image_->width, image_->height, 0, format, GL_UNSIGNED_BYTE,
                 image_->pixels.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLMinFilter(MinFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, MagFilter == maNearest ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void TGLTexture::Apply(TRenderContextInfo& rci) {
  if (!Enabled()) return;
  rci.stateCache->Enable(GL_TEXTURE_2D);
  Bind();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLTextureMode(TextureMode));
  // Passes the four consecutive floats of EnvColor, starting at red.
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, &EnvColor.red);
  if (MappingMode == tmmSphere) {
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    rci.stateCache->Enable(GL_TEXTURE_GEN_S);
    rci.stateCache->Enable(GL_TEXTURE_GEN_T);
  }
}

void TGLTexture::UnApply(TRenderContextInfo& rci) {
  if (!Enabled()) return;
  if (MappingMode == tmmSphere) {
    rci.stateCache->Disable(GL_TEXTURE_GEN_S);
    rci.stateCache->Disable(GL_TEXTURE_GEN_T);
  }
  rci.stateCache->Disable(GL_TEXTURE_2D);
}
