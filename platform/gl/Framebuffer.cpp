/*
 * Makes a framebuffer object with colour and depth-stencil renderbuffers in the current context.
 * Allocate must run before Read: it gives the renderbuffers storage, attaches them, and leaves the
 * framebuffer bound with a matching viewport. Read copies the pixels out, restores the caller's
 * read binding and pack state, and flips the rows to top-down order.
 */
#include "platform/gl/Framebuffer.h"

#include "platform/gl/GLEntryPoints.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

void FlipRows(Image& image) {
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * image.channels;
  // Rows are swapped in pairs from the outside in. With a height of 3, rows 0 and 2 swap and row 1
  // stays.
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(image.pixels.begin() + rowBytes * top, image.pixels.begin() + rowBytes * (top + 1),
                     image.pixels.begin() + rowBytes * bottom);
  }
}

}  // namespace

Framebuffer::Framebuffer() {
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &colour_);
  glGenRenderbuffers(1, &depthStencil_);
}

void Framebuffer::Allocate(int width, int height) {
  GLint maxSide = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSide);
  // The limit applies to each side separately.
  if (width < 1 || height < 1 || width > maxSide || height > maxSide) {
    throw std::runtime_error("OffscreenGLContext: size " + std::to_string(width) + " x " +
                             std::to_string(height) + " is outside 1.." + std::to_string(maxSide));
  }
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
  // A single packed depth-stencil buffer serves both the depth and stencil attachments below.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);

  // The framebuffer stays bound for drawing after Allocate returns.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
  // A failed allocation (out of memory) shows up here as an incomplete attachment.
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    throw std::runtime_error("OffscreenGLContext: framebuffer of " + std::to_string(width) + " x " +
                             std::to_string(height) + " is incomplete (status " +
                             std::to_string(status) + ")");
  }
  glViewport(0, 0, width, height);
}

Image Framebuffer::Read(int width, int height) const {
  Image image;
  image.width = width;
  image.height = height;
  image.channels = 4;
  // The buffer holds 4 bytes per pixel with no row padding, which matches the alignment of 1 set
  // below.
  image.pixels.resize(static_cast<std::size_t>(width) * height * 4);

  GLint previousReadFramebuffer = 0;
  // The caller's read binding is saved here and put back after reading.
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousReadFramebuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  // The pixel-store state is pushed so the pack settings changed below are restored by
  // glPopClientAttrib.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  glPopClientAttrib();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousReadFramebuffer));

  // GL's rows run bottom to top.
  FlipRows(image);
  return image;
}
