/*
 * Checks the pixels of a flag picture against the camera a frame log reports. FlagView rebuilds
 * that camera from an eye point and focal length and projects world points to pixel positions. The
 * checks project known parts of the flag, the canton box and points along each stripe, and test
 * the colours found there; the clock check instead looks at a fixed corner of the picture.
 * FullScreenFlagSeenFrom runs the three checks and returns the first failure, MonitorFlagSeenFrom
 * derives the focal length from the picture's width first, and AgreesWithReference compares two
 * pictures pixel by pixel.
 */
#include "tests/scene/FlagPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "glscene/math/VectorGeometry.h"
#include "glscene/GLCamera.h"
#include "glscene/GLScene.h"
#include "tests/scene/FrameLogLines.h"

// Pixels are packed row by row with at least three channels and no padding; nothing checks bounds,
// so callers keep x and y inside the image.
Rgb At(const Image& image, int x, int y) {
  const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * image.channels];
  return {p[0], p[1], p[2]};
}

// Copies whole row spans of width times channels bytes; the rectangle must lie inside the image.
Image Cropped(const Image& image, int left, int top, int width, int height) {
  Image part{width, height, image.channels, {}};
  for (int y = top; y < top + height; ++y) {
    const auto row = image.pixels.begin() + (static_cast<std::ptrdiff_t>(y) * image.width + left) * image.channels;
    part.pixels.insert(part.pixels.end(), row, row + static_cast<std::ptrdiff_t>(width) * image.channels);
  }
  return part;
}

// A channel sum of up to 6 still counts as black, so (2,2,2) passes and (3,2,2) does not.
bool AllBlack(const Image& image, int left, int top, int width, int height) {
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) {
      const Rgb c = At(image, x, y);
      if (c.r + c.g + c.b > 6) return false;
    }
  return true;
}

// Gold means strong red and green with blue under 60% of green: (200,150,40) passes, since 40*10 =
// 400 < 150*6 = 900.
bool Gold(Rgb c) { return c.r > 140 && c.g > 90 && c.r >= c.g && c.b * 10 < c.g * 6; }
bool Red(Rgb c) { return c.r > c.b + 20 && c.r > c.g + 10; }

FlagView::FlagView(const TGLCamera& camera, const TAffineVector& starsPosition, int width, int height)
    : view_(camera.ViewMatrix()),
      nearPlane_(camera.NearPlaneFor(width, height)),
      starsPosition_(starsPosition),
      width_(width),
      height_(height) {}

// The scene is local and goes away on return, so the returned view relies only on what the
// constructor took from the camera.
FlagView FlagView::FromEye(const TAffineVector& eye, float focalLength, int width, int height) {
  TGLScene scene;
  TGLDummyCube& target = scene.Objects().AddNewChild<TGLDummyCube>();
  TGLCamera& camera = scene.Objects().AddNewChild<TGLCamera>();
  camera.SetPosition(eye);
  camera.SetUp({0, 1, 0});
  camera.SetTargetObject(&target);
  camera.SetFocalLength(focalLength);
  return FlagView(camera, {-7, 0, 0}, width, height);  // the saver's STARS position
}

// Divides by -z for the perspective, then scales each axis by its share of the larger side m. At
// 1280 x 720, m is 1280 and the divisors are 0.5 and 0.28125. Pixel y is flipped, so yNdc = 1 maps
// to row 0 and xNdc = 0 maps to column 640.
Pixel FlagView::Project(const TAffineVector& world) const {
  const TAffineVector eye = VectorTransformPoint(world, view_);
  const float m = static_cast<float>(std::max(width_, height_));
  const float xNdc = eye.x * nearPlane_ / -eye.z / (width_ / (2 * m));
  const float yNdc = eye.y * nearPlane_ / -eye.z / (height_ / (2 * m));
  return {(xNdc + 1) / 2 * width_, (1 - yNdc) / 2 * height_};
}

::testing::AssertionResult GoldOnlyInCanton(const Image& shot, const FlagView& view, int minimumInside) {
  // The canton's box in the picture: the stars stand at z = 0, half a star beyond their centres.
  float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
  // Projects the eight corners of the box x -0.6..6.1, y 1.2..5.5, z ±0.4 and keeps their pixel
  // extent.
  for (const float x : {-0.6f, 6.1f})
    for (const float y : {1.2f, 5.5f})
      for (const float z : {-0.4f, 0.4f}) {
        const Pixel p = view.ProjectFlagPoint({x, y, z});
        left = std::min(left, p.x), right = std::max(right, p.x), top = std::min(top, p.y), bottom = std::max(bottom, p.y);
      }
  int inside = 0, outside = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      if (!Gold(At(shot, x, y))) continue;
      // A gold pixel within 3 pixels of the projected box still counts as inside it.
      const bool inCanton = x >= left - 3 && x <= right + 3 && y >= top - 3 && y <= bottom + 3;
      ++(inCanton ? inside : outside);
    }
  if (inside < minimumInside) return ::testing::AssertionFailure() << inside << " gold pixels in the canton";
  if (outside > 0) return ::testing::AssertionFailure() << outside << " gold pixels outside the canton";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult StripesAlternate(const Image& shot, const FlagView& view) {
  // Stripe rows run from y = 5.0 down in steps of 0.65, so stripe 13 lies at -2.8. Each row takes
  // 25 samples from x = 9 to 15, with z following a sine of period 8 and amplitude 0.12 around -1.
  for (int stripe = 1; stripe <= 13; ++stripe) {
    const float y = 5.0f - 0.65f * (stripe - 1);
    int red = 0, samples = 0;
    for (float x = 9; x <= 15; x += 0.25f) {
      const float z = -1 + 0.12f * std::sin(2 * std::numbers::pi_v<float> * x / 8);
      const Pixel p = view.ProjectFlagPoint({x, y, z});
      // Samples that project off the picture are skipped; a stripe needs more than 8 of its 25 on
      // screen.
      if (p.x < 0 || p.y < 0 || p.x >= shot.width || p.y >= shot.height) continue;
      ++samples;
      red += Red(At(shot, static_cast<int>(p.x), static_cast<int>(p.y))) ? 1 : 0;
    }
    if (samples <= 8) return ::testing::AssertionFailure() << "stripe " << stripe << " is off the picture";
    // The red metal has white highlights and the grey one shows the sky through it: a clear
    // majority either way, not every sample.
    if (stripe % 2 == 1 && red * 10 <= samples * 45 / 10)
      return ::testing::AssertionFailure() << "stripe " << stripe << " is not red (" << red << "/" << samples << ")";
    // With 25 samples, an odd stripe needs at least 12 red samples (red*10 must exceed 112), and
    // an even stripe fails at 5 red samples (20%).
    if (stripe % 2 == 0 && red * 10 >= samples * 2)
      return ::testing::AssertionFailure() << "stripe " << stripe << " is red (" << red << "/" << samples << ")";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ClockRisesFromItsAnchor(const Image& shot) {
  // Grey glyphs (white modulated by 0.45, blended over a blue sky) along the line rising at 30
  // degrees from (5, 50); the glyphs hang below it by up to a line's height.
  const float cosine = std::cos(std::numbers::pi_v<float> / 6), sine = std::sin(std::numbers::pi_v<float> / 6);
  // Only the 200 x 140 corner at the top left is scanned, so the shot must be at least that size.
  int along = 0, off = 0;
  for (int y = 0; y < 140; ++y)
    for (int x = 0; x < 200; ++x) {
      const Rgb c = At(shot, x, y);
      const bool grey = std::abs(c.r - c.g) < 24 && std::abs(c.g - c.b) < 24 && c.r < 170;
      if (!grey) continue;
      const float dx = x - 5.0f, dy = y - 50.0f;
      const float across = dx * sine + dy * cosine;  // pixels below the rising line
      // Turns the offset into the rising line's frame. The point (91.6, 0) gives dx 86.6 and dy
      // -50, so it lies 100 along the line and 0 across it.
      const float length = dx * cosine - dy * sine;
      ++((across > -4 && across < 30 && length > -4 && length < 130) ? along : off);
    }
  // Needs more than 80 pixels along the line, and stray grey under a twentieth of those: 200 along
  // allows at most 9 off.
  if (along <= 80) return ::testing::AssertionFailure() << "no clock along the rising line (" << along << " pixels)";
  if (off >= along / 20)
    return ::testing::AssertionFailure() << off << " clock pixels away from the rising line (" << along << " along it)";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult FullScreenFlagSeenFrom(const Image& shot, const FrameLine& frame) {
  const FlagView view = FlagView::FromEye(frame.eye, static_cast<float>(frame.focal), shot.width, shot.height);
  // All three checks run while the list is built, before the loop, and only the first failure is
  // returned.
  for (const ::testing::AssertionResult& check :
       {GoldOnlyInCanton(shot, view, 300), StripesAlternate(shot, view), ClockRisesFromItsAnchor(shot)})
    if (!check) return check;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult MonitorFlagSeenFrom(const Image& picture, const FrameLine& frame) {
  FrameLine lens = frame;
  // Same rule as full screen: a 1280-wide picture gets a focal length of 64.
  lens.focal = picture.width * 50 / 1000.0;
  return FullScreenFlagSeenFrom(picture, lens);
}

::testing::AssertionResult AgreesWithReference(const Image& shot, const Image& reference, PictureCorner leftOut) {
  if (shot.width != reference.width || shot.height != reference.height) {
    return ::testing::AssertionFailure() << "the sizes differ: " << shot.width << "x" << shot.height << " against "
                                         << reference.width << "x" << reference.height;
  }
  double total = 0;
  int compared = 0, distant = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      // Skips the corner rectangle at (0,0). If it covers the whole picture, compared stays 0,
      // mean becomes NaN and the result is a failure.
      if (x < leftOut.width && y < leftOut.height) continue;
      const Rgb a = At(shot, x, y), b = At(reference, x, y);
      const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      total += d;
      ++compared;
      distant += d > 48 ? 1 : 0;
    }
  const double mean = total / compared;
  // Passes when the mean largest-channel difference is under 2 and fewer than 1% of pixels differ
  // by more than 48. At 64 x 36, compared/100 is 23, so at most 22 such pixels are allowed. The
  // message is attached whether it passes or fails.
  auto result = mean < 2.0 && distant < compared / 100 ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
  return result << "mean difference " << mean << " (under 2 allowed), " << distant << " of " << compared
                << " pixels off by more than 48 (under " << compared / 100 << " allowed)";
}
