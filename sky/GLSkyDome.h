#pragma once
// The plain sky dome: a camera-centred unit hemisphere that other objects always cover, with two
// optional decorations, colour bands and point stars. The earth dome (GLEarthSkyDome.h) adds the
// sun-lit colour gradient.
//
// Dome-local frame: +Z is the zenith, -Z the nadir, azimuth 0 is +X. Angles are degrees.
#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "glscene/GLCameraInvariantObject.h"
#include "glscene/GLColor.h"

// Receives the dome's primitives in the order they are drawn: the GL sink draws them, tests
// record them. Positions are homogeneous (w = 1); colours are unclamped.
class TSkyVertexSink {
 public:
  virtual ~TSkyVertexSink() = default;
  virtual void Begin(GLenum mode) = 0;  // GL_TRIANGLE_STRIP or GL_TRIANGLE_FAN
  virtual void Vertex(const TVector& position, const TColorVector& color) = 0;
  virtual void End() = 0;
};

// OpenGL vertex arrays: the primitives are collected and drawn together by Draw, a few calls for
// the thousands of vertices of a dome. The storage is kept from draw to draw.
class TGLSkyVertexSink final : public TSkyVertexSink {
 public:
  void Begin(GLenum mode) override;
  void Vertex(const TVector& position, const TColorVector& color) override;
  void End() override;
  // Draws what was collected since the last Draw and forgets it.
  void Draw();

 private:
  struct Primitive {
    GLenum mode;
    GLint first;
    GLsizei count;
  };
  std::vector<TVector> positions_;
  std::vector<TColorVector> colors_;
  std::vector<Primitive> primitives_;
};

// A ring-shaped colour band between two elevations, drawn as Stacks rings of Slices quads.
class TSkyDomeBand {
 public:
  TGLColor StartColor{TColorVector{0, 0, 0, 1}};
  TGLColor StopColor{TColorVector{0, 0, 0, 1}};

  float StartAngle() const { return startAngle_; }
  // Clamped to -90..90; a start above the stop moves the stop along (and the other way round).
  void SetStartAngle(float degrees);
  float StopAngle() const { return stopAngle_; }
  void SetStopAngle(float degrees);
  int Slices() const { return slices_; }
  void SetSlices(int slices);  // at least 3
  int Stacks() const { return stacks_; }
  void SetStacks(int stacks);  // at least 1

  void BuildList(TSkyVertexSink& sink) const;

 private:
  TColorVector ColorAt(float degrees) const;
  void Ring(TSkyVertexSink& sink, float degrees) const;

  float startAngle_ = 0;
  float stopAngle_ = 0;
  int slices_ = 12;
  int stacks_ = 1;
};

// A point star. Color is a system colour: 0x00BBGGRR.
struct TSkyDomeStar {
  float RA = 0;   // degrees
  float Dec = 0;  // degrees
  float Magnitude = 0;
  std::uint32_t Color = 0x00FFFFFF;
};

// Owned collections: items are created by Add and freed with the collection.
template <class T>
class TSkyDomeCollection {
 public:
  T& Add() { return *items_.emplace_back(std::make_unique<T>()); }
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  T& operator[](int index) const { return *items_[static_cast<std::size_t>(index)]; }

 private:
  std::vector<std::unique_ptr<T>> items_;
};
using TSkyDomeBands = TSkyDomeCollection<TSkyDomeBand>;
using TSkyDomeStars = TSkyDomeCollection<TSkyDomeStar>;

enum TSkyDomeOption : unsigned { sdoTwinkle = 1u << 0 };

class TGLSkyDome : public TGLCameraInvariantObject {
 public:
  TSkyDomeBands Bands;
  TSkyDomeStars Stars;

  // cimPosition, drawn directly every frame, never culled, a background; two default bands (0..15 degrees, and
  // 15..90 degrees in 4 stacks); no stars.
  TGLSkyDome();

  unsigned Options() const { return options_; }
  // With sdoTwinkle the dome draws directly; without it, it may be compiled again.
  void SetOptions(unsigned options);

  // Eye-centred, scaled just inside the far plane, with depth writes off, and the depth test off
  // unless drawn behind opaque objects.
  void BuildList(TRenderContextInfo& rci) override;

 protected:
  // Fraction of (near plane + DepthOfView) the unit dome is scaled to.
  virtual float RadiusFactor() const { return 0.9f; }
  // Enables the draw switches off, beyond lighting, depth test, fog and face culling.
  virtual void DisableExtraStates() {}
  // The dome's own surface, before bands and stars.
  virtual void BuildDome(TSkyVertexSink&) {}

 private:
  void DrawBands(TSkyVertexSink& sink) const;
  void DrawStars();
  TColorVector StarColor(const TSkyDomeStar& star, int index);

  unsigned options_ = 0;
  TGLSkyVertexSink sink_;
  std::minstd_rand twinkle_;
  float twinkleFactor_ = 1;
};
