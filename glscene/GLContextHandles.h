#pragma once
// OpenGL names tied to the context they were created in. Handle() reads 0 in any other context (or
// before allocation), which is how drawing code learns that it must rebuild its lists or textures.
// Destroying a handle deletes the GL object only while its own context is current; otherwise the
// object dies with that context.
#include <functional>

#include "platform/gl/GLContext.h"

using TGLuint = unsigned int;

class TGLContextHandle {
 public:
  TGLContextHandle() = default;
  TGLContextHandle(const TGLContextHandle&) = delete;
  TGLContextHandle& operator=(const TGLContextHandle&) = delete;
  virtual ~TGLContextHandle() = default;  // derived classes call DestroyHandle() in theirs

  TGLuint Handle() const { return context_ == CurrentGLContextId() ? handle_ : 0; }
  // Allocates in the current context, first releasing a name held in this context.
  TGLuint AllocateHandle();
  void DestroyHandle();

 protected:
  virtual TGLuint DoAllocate() = 0;
  virtual void DoDestroy(TGLuint handle) = 0;

 private:
  TGLuint handle_ = 0;
  GLContextId context_ = 0;
};

// One display list.
class TGLListHandle final : public TGLContextHandle {
 public:
  ~TGLListHandle() override { DestroyHandle(); }

 protected:
  TGLuint DoAllocate() override;
  void DoDestroy(TGLuint handle) override;
};

// One texture object.
class TGLTextureHandle final : public TGLContextHandle {
 public:
  ~TGLTextureHandle() override { DestroyHandle(); }

 protected:
  TGLuint DoAllocate() override;
  void DoDestroy(TGLuint handle) override;
};

// A name that the owner makes and frees itself (a block of glyph lists, say).
class TGLVirtualHandle final : public TGLContextHandle {
 public:
  std::function<TGLuint()> OnAllocate;
  std::function<void(TGLuint)> OnDestroy;

  ~TGLVirtualHandle() override { DestroyHandle(); }

 protected:
  TGLuint DoAllocate() override { return OnAllocate ? OnAllocate() : 0; }
  void DoDestroy(TGLuint handle) override {
    if (OnDestroy) OnDestroy(handle);
  }
};
