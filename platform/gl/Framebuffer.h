#pragma once
// The framebuffer object an offscreen context draws into, in the context current when it is made:
// RGBA 8 bits per channel, 24-bit depth and 8-bit stencil, in renderbuffers. Its names go with
// the context, which shares them with no other; it has no destructor of its own.
#include "platform/image/Image.h"

class Framebuffer {
 public:
  Framebuffer();

  // Gives the buffers width x height pixels (their contents are then undefined), binds the
  // framebuffer and sets a viewport covering it. Throws std::runtime_error, naming
  // OffscreenGLContext, for a size outside 1 .. the driver's renderbuffer limit or an incomplete
  // framebuffer (out of memory).
  void Allocate(int width, int height);
  // The pixels of a width x height framebuffer: 4 channels (RGBA), rows top to bottom. What the
  // caller has bound for reading or set for packing is put back afterwards.
  Image Read(int width, int height) const;

 private:
  unsigned framebuffer_ = 0;
  unsigned colour_ = 0;
  unsigned depthStencil_ = 0;
};
