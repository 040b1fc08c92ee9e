/*
 * A base handle remembers the context of each non-zero allocation; the subclasses create and
 * delete display lists and textures with the matching glGen and glDelete calls.
 */
#include "glscene/GLContextHandles.h"

#include <GL/gl.h>

TGLuint TGLContextHandle::AllocateHandle() {
  DestroyHandle();
  handle_ = DoAllocate();
  // A failed allocation (0) records no context.
  context_ = handle_ != 0 ? CurrentGLContextId() : 0;
  return handle_;
}

void TGLContextHandle::DestroyHandle() {
  if (handle_ != 0 && context_ == CurrentGLContextId()) DoDestroy(handle_);
  handle_ = 0;
  context_ = 0;
}

TGLuint TGLListHandle::DoAllocate() { return glGenLists(1); }
void TGLListHandle::DoDestroy(TGLuint handle) { glDeleteLists(handle, 1); }

TGLuint TGLTextureHandle::DoAllocate() {
  GLuint name = 0;
  glGenTextures(1, &name);
  return name;
}
void TGLTextureHandle::DoDestroy(TGLuint handle) {
  const GLuint name = handle;
  glDeleteTextures(1, &name);
}
