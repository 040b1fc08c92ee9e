/*
 * Builds the earth dome's surface as coloured triangle strips and fans, each vertex coloured from
 * values cached for the present sun height. The elevation and turbidity setters, Loaded, the
 * constructor and a change to any colour but the deep one run PrecomputeColors. It caches the sun
 * direction, the sun, haze and sky colours, the night factor and the fall-offs, then marks the
 * structure changed. At draw time BuildDome fills an azimuth table bunched towards the sun and
 * takes band edges from ElevationSteps. It emits one band per pair of edges and closes the nadir
 * with a fan.
 */
#include "sky/GLEarthSkyDome.h"

#include <algorithm>
#include <cmath>

#include "glscene/math/VectorGeometry.h"

namespace {

constexpr float kHalfPi = static_cast<float>(kPi / 2);

float Radians(float degrees) { return static_cast<float>(degrees * kDegToRad); }

TColorVector Blend(const TColorVector& from, const TColorVector& to, float t) {
  return {from.red + (to.red - from.red) * t, from.green + (to.green - from.green) * t,
          from.blue + (to.blue - from.blue) * t, from.alpha + (to.alpha - from.alpha) * t};
}

// Linear map of 0..1 onto the dome's 1..90 degrees.
float BandElevation(float step) { return 1 + 89 * step; }

}  // namespace

TGLEarthSkyDome::TGLEarthSkyDome() {
  // The base constructor's two gradient bands are removed, so DrawBands adds nothing over this
  // dome's own surface.
  Bands.Clear();
  // The deep colour is left out because it is read directly at each draw and takes no part in the
  // cached blends.
  for (TGLColor* color : {&sunZenithColor_, &sunDawnColor_, &hazeColor_, &skyColor_, &nightColor_})
    color->SetOnChange([this] { PrecomputeColors(); });
  PrecomputeColors();
}

void TGLEarthSkyDome::SetSunElevation(float degrees) {
  const float clamped = std::clamp(degrees, -90.0f, 90.0f);
  if (clamped == sunElevation_) return;
  sunElevation_ = clamped;
  PrecomputeColors();
}

void TGLEarthSkyDome::SetTurbidity(float turbidity) {
  // Keeping turbidity at 120 or below keeps 121 − turbidity at least 1, so the square root stays
  // real and both fall-offs stay negative.
  turbidity_ = std::clamp(turbidity, 1.0f, 120.0f);
  PrecomputeColors();
}

void TGLEarthSkyDome::SetSlices(int slices) {
  slices_ = slices < 7 ? 6 : slices;
  StructureChanged();
}

void TGLEarthSkyDome::SetStacks(int stacks) {
  stacks_ = stacks < 2 ? 1 : stacks;
  StructureChanged();
}

void TGLEarthSkyDome::Loaded() {
  TGLSkyDome::Loaded();
  // The cached colours are rebuilt once the base class has finished loading.
  PrecomputeColors();
}

// --- colours

void TGLEarthSkyDome::PrecomputeColors() {
  // theta is the sun's angle from the zenith: elevation 75 gives 15 degrees, about 0.262 rad.
  const float theta = Radians(90 - sunElevation_);
  sunDirection_ = {std::sin(theta), 0, std::cos(theta)};
  // The weight exp(−6 × elevation in radians) is 1 at the horizon, giving the dawn colour, and
  // about 0.0004 at 75 degrees, nearly the zenith colour.
  currentSunColor_ = Blend(SunZenithColor(), SunDawnColor(), std::exp(-6 * (kHalfPi - theta)));
  const float dusk = 1 - std::cos(theta - 0.5f);
  // This is zero when theta is 0.5 rad (elevation about 61 degrees), 0.015 with the sun at the
  // zenith and about 0.27 with it on the horizon.
  nightFactor_ = dusk * dusk;
  currentHazeColor_ = Blend(HazeColor(), NightColor(), nightFactor_);
  currentSkyColor_ = Blend(SkyColor(), NightColor(), nightFactor_);
  // Turbidity 15 gives −20.6 for the haze and −106 for the glow; lower turbidity makes both fall
  // off faster.
  hazeFallOff_ = -2 * std::sqrt(121 - turbidity_);
  glowFallOff_ = -(121 - turbidity_);
  // This overwrites each star's colour, so star colours set elsewhere do not survive a recompute
  // while the option is on.
  if ((extendedOptions_ & esoFadeStarsWithSun) != 0) FadeStars();
  // The dome and every star's right ascension turn by half a turn on each recompute made while the
  // sun stands exactly at +90 or −90.
  if ((extendedOptions_ & esoRotateOnTwelveHours) != 0 && std::fabs(sunElevation_) == 90) {
    SetRollAngle(RollAngle() + 180);
    for (int i = 0; i < Stars.Count(); ++i) Stars[i].RA += 180;
  }
  StructureChanged();
}

void TGLEarthSkyDome::FadeStars() {
  // A sun at or below the horizon leaves the stars white (255). At 10 degrees, (1 − 10/90)^11 ≈
  // 0.274 gives grey 70, and by 45 degrees the grey rounds to black.
  const float fade = sunElevation_ > 0 ? std::pow(1 - sunElevation_ / 90, 11.0f) : 1.0f;
  const auto grey = static_cast<std::uint32_t>(std::nearbyint(255 * fade));
  // The same grey goes into each of the three low bytes, red lowest, as StarColor unpacks them.
  for (int i = 0; i < Stars.Count(); ++i) Stars[i].Color = grey | (grey << 8) | (grey << 16);
}

TColorVector TGLEarthSkyDome::VertexColor(const TAffineVector& v, float elevationDegrees) const {
  // c works out to the vertex's elevation in radians, 0 on the horizon.
  const float c = kHalfPi - Radians(90 - elevationDegrees);
  // The haze weight is 1 at the horizon; with turbidity 15, 10 degrees up gives exp(−20.6 × 0.175)
  // ≈ 0.03, so the haze hugs the horizon.
  const float haze = std::clamp(std::exp(hazeFallOff_ * c), 0.0f, 1.0f);
  const TColorVector sky = Blend(currentSkyColor_, currentHazeColor_, haze);
  // This is the cosine of the angle between the vertex and the sun; dividing by both lengths makes
  // it hold for vectors of any length.
  const float cosine = VectorDotProduct(v, sunDirection_) /
                       std::sqrt(VectorDotProduct(v, v) * VectorDotProduct(sunDirection_, sunDirection_));
  // Facing the sun the cosine is 1 and 1.1 clamps to full sun colour; the (1 + c) factor narrows
  // the glow higher up.
  const float glow = std::clamp(1.1f * std::exp(glowFallOff_ * (1 - cosine) * (1 + c)), 0.0f, 1.0f);
  return Blend(sky, currentSunColor_, glow);
}

// --- geometry

const std::vector<float>& TGLEarthSkyDome::ElevationSteps() {
  const float e = sunElevation_ / 90;
  const int m = stacks_ / 2;
  // Steps above the middle ring; the last one reaches the zenith whatever the parity of Stacks.
  const int upper = stacks_ - 1 - m;
  std::vector<float>& steps = elevationSteps_;
  steps.clear();
  steps.push_back(0);
  for (int i = 0; i < stacks_; ++i) {
    float f;
    // With the sun at or below the horizon the steps are even: i + 1 over Stacks.
    if (e <= 0) {
      f = static_cast<float>(i + 1) / static_cast<float>(stacks_);
    } else if (i < m) {
      const float below = static_cast<float>(m - i) / static_cast<float>(m);
      // Below the sun's height the steps close in on e quadratically: Stacks 24 (m 12) with the
      // sun at 45 degrees (e 0.5) gives 0.375 at i = 6.
      f = e - e * below * below;
    } else if (upper == 0) {
      // upper is 0 only for Stacks 1 or 2, which leaves no step above the middle, so the last step
      // is set to the zenith directly.
      f = 1;
    } else {
      const float above = static_cast<float>(i - m) / static_cast<float>(upper);
      // The steps run from e at i = m up to exactly 1 at i = Stacks − 1, spaced wider towards the
      // zenith.
      f = e + above * above * (1 - e);
    }
    steps.push_back(f);
  }
  return steps;
}

void TGLEarthSkyDome::BuildDome(TSkyVertexSink& sink) {
  // There are h azimuths on each side of +X plus the +X entry: Slices 48 gives 49, and Slices 6 or
  // 7 gives 7.
  const int h = slices_ / 2, n = 2 * h + 1;
  cosines_.assign(static_cast<std::size_t>(n), 0);
  sines_.assign(static_cast<std::size_t>(n), 0);
  for (int i = 1; i <= h; ++i) {
    // Azimuths bunch towards +X, the sun's side: with h 24, i = 12 gives phi ≈ 0.50 rad, while i =
    // h reaches pi.
    const float phi = static_cast<float>(kPi * (1 - std::sqrt(std::cos(kPi / 2 * i / h))));
    cosines_[static_cast<std::size_t>(h + i)] = cosines_[static_cast<std::size_t>(h - i)] = std::cos(phi);
    sines_[static_cast<std::size_t>(h + i)] = std::sin(phi);
    sines_[static_cast<std::size_t>(h - i)] = -std::sin(phi);
  }
  cosines_[static_cast<std::size_t>(h)] = 1;
  sines_[static_cast<std::size_t>(h)] = 0;
  // Both ends are set to exactly −X so the first and last columns coincide and the strip closes on
  // itself.
  cosines_.front() = cosines_.back() = -1;
  sines_.front() = sines_.back() = 0;

  const std::vector<float>& steps = ElevationSteps();
  // Each pair of consecutive steps makes one band; the last pair ends at 90 degrees and becomes
  // the zenith fan.
  for (std::size_t i = 1; i < steps.size(); ++i) Band(sink, BandElevation(steps[i - 1]), BandElevation(steps[i]));

  sink.Begin(GL_TRIANGLE_FAN);
  // The nadir takes the deep colour while the ring at 1 degree keeps the computed horizon colours,
  // so the fan shades the lower half between them.
  sink.Vertex({0, 0, -1, 1}, DeepColor());
  Ring(sink, 1);
  sink.End();
}

void TGLEarthSkyDome::Band(TSkyVertexSink& sink, float lo, float hi) const {
  // BandElevation(1) is exactly 1 + 89 = 90, so this comparison matches the last step.
  if (hi == 90) {
    sink.Begin(GL_TRIANGLE_FAN);
    ColoredVertex(sink, {0, 0, 1}, 90);
    Ring(sink, lo);
    sink.End();
    return;
  }
  sink.Begin(GL_TRIANGLE_STRIP);
  const float loCos = std::cos(Radians(lo)), loSin = std::sin(Radians(lo));
  const float hiCos = std::cos(Radians(hi)), hiSin = std::sin(Radians(hi));
  // Each azimuth adds the lower vertex and then the upper one, the order a triangle strip needs.
  for (std::size_t k = 0; k < cosines_.size(); ++k) {
    ColoredVertex(sink, {loCos * cosines_[k], loCos * sines_[k], loSin}, lo);
    ColoredVertex(sink, {hiCos * cosines_[k], hiCos * sines_[k], hiSin}, hi);
  }
  sink.End();
}

void TGLEarthSkyDome::Ring(TSkyVertexSink& sink, float elevationDegrees) const {
  const float cosA = std::cos(Radians(elevationDegrees)), sinA = std::sin(Radians(elevationDegrees));
  for (std::size_t k = 0; k < cosines_.size(); ++k)
    ColoredVertex(sink, {cosA * cosines_[k], cosA * sines_[k], sinA}, elevationDegrees);
}

void TGLEarthSkyDome::ColoredVertex(TSkyVertexSink& sink, const TAffineVector& v, float elevationDegrees) const {
  sink.Vertex({v.x, v.y, v.z, 1}, VertexColor(v, elevationDegrees));
}
