/*
 * Draws a viewer frame whole or split into parts, turning each part's top-left bounds into GL's
 * bottom-left viewports.
 */
#include "platform/viewer/ViewerParts.h"

#include "platform/gl/GLEntryPoints.h"

namespace {

// Flips y: in a window 600 high, a part at top 0 with height 200 gets bottom 400.
TViewport ViewportOf(const TBounds& part, int windowHeight) {
  return {part.left, windowHeight - part.top - part.height, part.width, part.height};
}

}  // namespace

void RenderParts(TViewerContent& content, int width, int height, const std::vector<TBounds>& parts) {
  if (parts.empty()) {
    content.RenderFrame(width, height);
    return;
  }
  // The clear must reach the whole window, so the viewport is reset and the scissor test turned
  // off first.
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (std::size_t k = 0; k < parts.size(); ++k) content.RenderViewport(static_cast<int>(k), ViewportOf(parts[k], height));
}

void ForEachPicture(int width, int height, const std::vector<TBounds>& parts,
                    const std::function<void(int width, int height)>& draw) {
  if (parts.empty()) {
    draw(width, height);
    return;
  }
  for (const TBounds& part : parts) {
    const TViewport viewport = ViewportOf(part, height);
    glViewport(viewport.left, viewport.bottom, viewport.width, viewport.height);
    draw(viewport.width, viewport.height);
  }
}
