/*
 * Draws a background sky dome. The subclass's surface and a list of gradient bands are queued as
 * coloured triangle primitives into one vertex sink and drawn in a single pass with client vertex
 * arrays, and then the stars are drawn as points. BuildList sets the GL state once for all of
 * these, scales the unit-radius geometry to just inside the camera's far distance, and restores
 * the state at the end. The sink keeps its arrays from one draw to the next and empties them after
 * each Draw.
 */
#include "sky/GLSkyDome.h"

#include <algorithm>
#include <cmath>

#include "glscene/math/VectorGeometry.h"
#include "glscene/GLCamera.h"

namespace {

TColorVector Lerp(const TColorVector& a, const TColorVector& b, float t) {
  return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t,
          a.alpha + (b.alpha - a.alpha) * t};
}

// Gives the unit vector at an elevation in degrees and an azimuth in radians measured from +X
// towards +Y, with +Z up and w = 1.
TVector PointAt(float elevationDegrees, float azimuthRadians) {
  const float a = static_cast<float>(elevationDegrees * kDegToRad);
  return {std::cos(a) * std::cos(azimuthRadians), std::cos(a) * std::sin(azimuthRadians), std::sin(a), 1};
}

constexpr float kStarBrightnessCutoff = 15;

}  // namespace

void TGLSkyVertexSink::Begin(GLenum mode) {
  // A primitive starts at the current vertex count; End later sets how many vertices followed it.
  primitives_.push_back({mode, static_cast<GLint>(positions_.size()), 0});
}

void TGLSkyVertexSink::Vertex(const TVector& position, const TColorVector& color) {
  positions_.push_back(position);
  colors_.push_back(color);
}

void TGLSkyVertexSink::End() {
  Primitive& primitive = primitives_.back();
  primitive.count = static_cast<GLsizei>(positions_.size()) - primitive.first;
}

void TGLSkyVertexSink::Draw() {
  // The stride of 0 in the pointer calls relies on both element types being four tightly packed
  // floats.
  static_assert(sizeof(TVector) == 4 * sizeof(GLfloat) && sizeof(TColorVector) == 4 * sizeof(GLfloat));
  // Saving the client vertex-array state leaves the array enables as the caller had them.
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(4, GL_FLOAT, 0, positions_.data());
  glColorPointer(4, GL_FLOAT, 0, colors_.data());
  for (const Primitive& primitive : primitives_) glDrawArrays(primitive.mode, primitive.first, primitive.count);
  glPopClientAttrib();
  // clear keeps the vectors' capacity, so later frames refill them without growing them.
  positions_.clear();
  colors_.clear();
  primitives_.clear();
}

// --- bands

void TSkyDomeBand::SetStartAngle(float degrees) {
  startAngle_ = std::clamp(degrees, -90.0f, 90.0f);
  // Raising the start above the stop drags the stop along, and the stop setter does the reverse,
  // so start ≤ stop holds after either setter.
  stopAngle_ = std::max(stopAngle_, startAngle_);
}

void TSkyDomeBand::SetStopAngle(float degrees) {
  stopAngle_ = std::clamp(degrees, -90.0f, 90.0f);
  startAngle_ = std::min(startAngle_, stopAngle_);
}

void TSkyDomeBand::SetSlices(int slices) { slices_ = std::max(slices, 3); }
void TSkyDomeBand::SetStacks(int stacks) { stacks_ = std::max(stacks, 1); }

TColorVector TSkyDomeBand::ColorAt(float degrees) const {
  const float span = stopAngle_ - startAngle_;
  // A zero span gives the start colour; an angle outside the band is not clamped and extrapolates.
  return Lerp(StartColor.Color(), StopColor.Color(), span > 0 ? (degrees - startAngle_) / span : 0);
}

void TSkyDomeBand::Ring(TSkyVertexSink& sink, float degrees) const {
  // A ring has Slices + 1 vertices, the last at 2π repeating the first to close it; Slices 3 gives
  // azimuths 0, 120, 240 and 360 degrees.
  for (int k = 0; k <= slices_; ++k)
    sink.Vertex(PointAt(degrees, static_cast<float>(2 * kPi * k / slices_)), ColorAt(degrees));
}

void TSkyDomeBand::BuildList(TSkyVertexSink& sink) const {
  // The default high band, 15 to 90 degrees in 4 stacks, has steps of 18.75; its last band, 71.25
  // to 90, becomes the zenith fan.
  const float step = (stopAngle_ - startAngle_) / static_cast<float>(stacks_);
  for (int i = 0; i < stacks_; ++i) {
    const float lo = startAngle_ + step * static_cast<float>(i);
    // The last band takes stopAngle itself rather than a sum of steps, so float rounding cannot
    // leave a gap at its top.
    const float hi = i + 1 == stacks_ ? stopAngle_ : lo + step;
    if (hi >= 90 || lo <= -90) {
      // A band touching a pole closes with a fan around it.
      const float pole = hi >= 90 ? 90.0f : -90.0f, rim = hi >= 90 ? lo : hi;
      sink.Begin(GL_TRIANGLE_FAN);
      // Azimuth 0 suffices for the pole vertex, since at ±90 degrees every azimuth gives the same
      // point.
      sink.Vertex(PointAt(pole, 0), ColorAt(pole));
      Ring(sink, rim);
      sink.End();
      continue;
    }
    sink.Begin(GL_TRIANGLE_STRIP);
    for (int k = 0; k <= slices_; ++k) {
      const float azimuth = static_cast<float>(2 * kPi * k / slices_);
      sink.Vertex(PointAt(lo, azimuth), ColorAt(lo));
      sink.Vertex(PointAt(hi, azimuth), ColorAt(hi));
    }
    sink.End();
  }
}

// --- dome

TGLSkyDome::TGLSkyDome() {
  SetCamInvarianceMode(cimPosition);
  SetObjectStyle(ObjectStyle() | osDirectDraw | osNoVisibilityCulling | osBackground);
  // There are two default bands: one from its default start up to 15 degrees, and one from 15
  // degrees to the zenith in 4 stacks.
  TSkyDomeBand& low = Bands.Add();
  low.SetStopAngle(15);
  TSkyDomeBand& high = Bands.Add();
  high.SetStopAngle(90);
  high.SetStartAngle(15);
  high.SetStacks(4);
}

void TGLSkyDome::SetOptions(unsigned options) {
  if (options == options_) return;
  options_ = options;
  // With twinkling the dome is drawn directly at each draw so its random star factors change.
  // Otherwise the direct-draw flag is cleared and the handles destroyed, so the next draw builds
  // the dome afresh.
  if ((options_ & sdoTwinkle) != 0) {
    SetObjectStyle(ObjectStyle() | osDirectDraw);
  } else {
    SetObjectStyle(ObjectStyle() & ~static_cast<unsigned>(osDirectDraw));
    DestroyHandles();
  }
  StructureChanged();
}

void TGLSkyDome::BuildList(TRenderContextInfo& rci) {
  glPushMatrix();
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_LIGHTING);
  // Held back behind the opaque objects it is tested against them; drawn in its place it covers
  // nothing, and everything after it covers it.
  if (!rci.drawingBehindOpaque) glDisable(GL_DEPTH_TEST);
  glDisable(GL_FOG);
  glDisable(GL_CULL_FACE);
  DisableExtraStates();
  // Writing no depth keeps the dome from hiding whatever is drawn after it.
  glDepthMask(GL_FALSE);
  // This puts the radius just inside the farthest visible distance: factor 0.95 with near plane 1
  // and depth of view 100 gives 95.95.
  const float radius = rci.camera != nullptr
                           ? RadiusFactor() * (rci.camera->NearPlane() + rci.camera->DepthOfView())
                           : RadiusFactor();
  glScalef(radius, radius, radius);
  // The bands are queued after the subclass surface, so they are drawn over it where depth testing
  // is off.
  BuildDome(sink_);
  DrawBands(sink_);
  sink_.Draw();
  DrawStars();
  glDepthMask(GL_TRUE);
  glPopAttrib();
  glPopMatrix();
}

void TGLSkyDome::DrawBands(TSkyVertexSink& sink) const {
  for (int i = 0; i < Bands.Count(); ++i) Bands[i].BuildList(sink);
}

TColorVector TGLSkyDome::StarColor(const TSkyDomeStar& star, int index) {
  const float scale = 1.0f / 255;
  TColorVector color{static_cast<float>(star.Color & 0xFF) * scale, static_cast<float>((star.Color >> 8) & 0xFF) * scale,
                     static_cast<float>((star.Color >> 16) & 0xFF) * scale, 1};
  if ((options_ & sdoTwinkle) == 0) return color;
  // Runs of stars sharing one colour share a factor; a new factor is drawn at the first star, at
  // each colour change and at every 64th star.
  const bool colorChanged = index > 0 && Stars[index - 1].Color != star.Color;
  if (index == 0 || colorChanged || index % 64 == 0)
    twinkleFactor_ = std::uniform_real_distribution<float>(0.4f, 1.0f)(twinkle_);
  return {color.red * twinkleFactor_, color.green * twinkleFactor_, color.blue * twinkleFactor_, 1};
}

void TGLSkyDome::DrawStars() {
  if (Stars.Count() == 0) return;
  glPushAttrib(GL_POINT_BIT | GL_COLOR_BUFFER_BIT);
  glEnable(GL_POINT_SMOOTH);
  glEnable(GL_BLEND);
  // Additive blending lets stars brighten what lies behind them but never darken it.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glEnable(GL_ALPHA_TEST);
  // Fragments whose alpha is exactly 0 are discarded.
  glAlphaFunc(GL_NOTEQUAL, 0);
  for (int i = 0; i < Stars.Count(); ++i) {
    const TSkyDomeStar& star = Stars[i];
    // Magnitude 1 gives 35 and a 3.5-pixel point; magnitude 3 gives 15, which is not above the
    // cutoff, so the point is 1.5 pixels.
    const float brightness = std::nearbyint((4.5f - star.Magnitude) * 10);
    glPointSize(brightness > kStarBrightnessCutoff ? 0.1f * brightness : 1.5f);
    const TColorVector color = StarColor(star, i);
    // Right ascension in degrees becomes the azimuth and declination becomes the elevation.
    const float ra = static_cast<float>(star.RA * kDegToRad);
    const TVector p = PointAt(star.Dec, ra);
    // Each star gets its own Begin and End because the point size cannot be changed between
    // glBegin and glEnd.
    glBegin(GL_POINTS);
    glColor4f(color.red, color.green, color.blue, color.alpha);
    glVertex3f(p.x, p.y, p.z);
    glEnd();
  }
  glPopAttrib();
}
