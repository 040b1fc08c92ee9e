#pragma once
// The earth sky dome: per-vertex colours from the sun's elevation and the air's turbidity, a haze
// colour near the horizon fading into a sky colour overhead, both darkening towards night as the
// sun sinks, and a glow of sun colour around the sun's direction. No sun disc is drawn.
//
// The sun lies in the X-Z half-plane towards +X. The geometry is rebuilt at every draw; only the
// colours that depend on the sun's height are cached (recomputed by the setters).
#include "sky/GLSkyDome.h"

enum TEarthSkydomeOption : unsigned { esoFadeStarsWithSun = 1u << 0, esoRotateOnTwelveHours = 1u << 1 };

class TGLEarthSkyDome : public TGLSkyDome {
 public:
  TGLEarthSkyDome();

  float SunElevation() const { return sunElevation_; }
  // Degrees, clamped to -90..90; an unchanged value does nothing.
  void SetSunElevation(float degrees);
  float Turbidity() const { return turbidity_; }
  // Clamped to 1..120.
  void SetTurbidity(float turbidity);

  // Setting any colour but DeepColor recomputes the cached colours.
  const TColorVector& SunZenithColor() const { return sunZenithColor_.Color(); }
  void SetSunZenithColor(const TColorVector& color) { sunZenithColor_.SetColor(color); }
  const TColorVector& SunDawnColor() const { return sunDawnColor_.Color(); }
  void SetSunDawnColor(const TColorVector& color) { sunDawnColor_.SetColor(color); }
  const TColorVector& HazeColor() const { return hazeColor_.Color(); }
  void SetHazeColor(const TColorVector& color) { hazeColor_.SetColor(color); }
  const TColorVector& SkyColor() const { return skyColor_.Color(); }
  void SetSkyColor(const TColorVector& color) { skyColor_.SetColor(color); }
  const TColorVector& NightColor() const { return nightColor_.Color(); }
  void SetNightColor(const TColorVector& color) { nightColor_.SetColor(color); }
  // The nadir's colour, read at every draw.
  const TColorVector& DeepColor() const { return deepColor_.Color(); }
  void SetDeepColor(const TColorVector& color) { deepColor_.SetColor(color); }

  unsigned ExtendedOptions() const { return extendedOptions_; }
  void SetExtendedOptions(unsigned options) { extendedOptions_ = options; }

  int Slices() const { return slices_; }
  // Vertices around the dome: values below 7 become 6 (a ring then has 7 points).
  void SetSlices(int slices);
  int Stacks() const { return stacks_; }
  // Elevation bands: values below 2 become 1.
  void SetStacks(int stacks);

  void Loaded() override;

  // The cached values of the present sun height.
  float NightFactor() const { return nightFactor_; }
  const TColorVector& CurrentSunColor() const { return currentSunColor_; }
  const TColorVector& CurrentSkyColor() const { return currentSkyColor_; }
  const TColorVector& CurrentHazeColor() const { return currentHazeColor_; }

  // Colour of the unit dome vertex v at elevation (degrees); unclamped.
  TColorVector VertexColor(const TAffineVector& v, float elevationDegrees) const;
  // Lower edge of each elevation band, 0 (1 degree) .. 1 (the zenith); Stacks() + 1 values, the
  // first 0. Stacks of 2 or 3 with the sun up and odd Stacks still end exactly at the zenith.
  // Computed into storage the dome keeps across draws: valid until the next call.
  const std::vector<float>& ElevationSteps();
  // The dome's surface: strips, the top fan and the bottom fan, in drawing order.
  void BuildDome(TSkyVertexSink& sink) override;

 protected:
  float RadiusFactor() const override { return 0.95f; }
  void DisableExtraStates() override { glDisable(GL_ALPHA_TEST); }

 private:
  void PrecomputeColors();
  void FadeStars();
  void Band(TSkyVertexSink& sink, float lo, float hi) const;
  void Ring(TSkyVertexSink& sink, float elevationDegrees) const;
  void ColoredVertex(TSkyVertexSink& sink, const TAffineVector& v, float elevationDegrees) const;

  float sunElevation_ = 75;
  float turbidity_ = 15;
  TGLColor sunZenithColor_{TColorVector{1, 1, 1, 1}};
  TGLColor sunDawnColor_{TColorVector{1, 0.5f, 0, 0}};
  TGLColor hazeColor_{TColorVector{0.9f, 0.95f, 1, 0}};
  TGLColor skyColor_{TColorVector{0.45f, 0.6f, 0.9f, 0}};
  TGLColor nightColor_{TColorVector{0, 0, 0, 0}};
  TGLColor deepColor_{TColorVector{0, 0.2f, 0.4f, 0}};
  unsigned extendedOptions_ = 0;
  int slices_ = 48;
  int stacks_ = 24;

  float nightFactor_ = 0;
  TColorVector currentSunColor_;
  TColorVector currentSkyColor_;
  TColorVector currentHazeColor_;
  float hazeFallOff_ = 0;
  float glowFallOff_ = 0;
  TAffineVector sunDirection_;
  // Per draw, kept so that a frame allocates nothing: the azimuth table's cosines and sines, and
  // the elevation steps.
  std::vector<float> cosines_;
  std::vector<float> sines_;
  std::vector<float> elevationSteps_;
};
