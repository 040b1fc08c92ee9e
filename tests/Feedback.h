#pragma once
// Captures the polygons that a piece of drawing code sends, in its own object coordinates, through
// OpenGL's feedback mode: exact vertices after the drawing's own transforms, with nothing
// rasterised. Needs a current context.
#include <GL/gl.h>

#include <functional>
#include <vector>

#include "glscene/math/VectorTypes.h"

using FeedbackPolygon = std::vector<TAffineVector>;

inline constexpr float kShearX = 0.5f, kShearY = 0.25f;

// Coordinates within +-range / 2 survive the clipping.
inline std::vector<FeedbackPolygon> CapturePolygons(const std::function<void()>& draw, float range = 16) {
  std::vector<GLfloat> buffer(1 << 22);
  glPushAttrib(GL_VIEWPORT_BIT | GL_ENABLE_BIT);
  glDisable(GL_CULL_FACE);
  glViewport(0, 0, 2, 2);
  glDepthRange(0, 1);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glScalef(1 / range, 1 / range, 1 / range);
  // A shear that leaves no face edge-on (walls along Z would have no area and be dropped).
  const GLfloat shear[16] = {1, 0, 0, 0, 0, 1, 0, 0, kShearX, kShearY, 1, 0, 0, 0, 0, 1};
  glMultMatrixf(shear);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint used = glRenderMode(GL_RENDER);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();

  // Window coordinates of a 2 x 2 viewport: x = wx - 1; z = 2 wz - 1; then undo the scale.
  std::vector<FeedbackPolygon> polygons;
  for (GLint i = 0; i < used;) {
    const auto token = static_cast<GLint>(buffer[static_cast<std::size_t>(i++)]);
    if (token != GL_POLYGON_TOKEN) continue;  // the glyphs send polygons only
    const auto count = static_cast<GLint>(buffer[static_cast<std::size_t>(i++)]);
    FeedbackPolygon polygon;
    for (GLint v = 0; v < count; ++v, i += 3) {
      const GLfloat* p = &buffer[static_cast<std::size_t>(i)];
      const float z = (2 * p[2] - 1) * range;
      polygon.push_back({(p[0] - 1) * range - kShearX * z, (p[1] - 1) * range - kShearY * z, z});
    }
    polygons.push_back(polygon);
  }
  return polygons;
}

// Signed area in the XY plane: positive when counter-clockwise seen from +Z.
inline double SignedArea(const FeedbackPolygon& polygon) {
  double twice = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const TAffineVector& a = polygon[i];
    const TAffineVector& b = polygon[(i + 1) % polygon.size()];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return twice / 2;
}
