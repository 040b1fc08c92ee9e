#pragma once
// Checks of a picture of the flag where the scene's camera puts its parts: gold only inside the
// canton, red and grey stripes alternating down the right-hand side. Shared by the offscreen
// snapshots and the screenshots of a live full-screen run.
#include <gtest/gtest.h>

#include "platform/image/Image.h"
#include "glscene/math/VectorGeometry.h"

class TGLCamera;
struct FrameLine;

struct Rgb {
  int r, g, b;
};
struct Pixel {
  float x, y;
};

Rgb At(const Image& image, int x, int y);
// The width x height pixels of image from (left, top), within image.
Image Cropped(const Image& image, int left, int top, int width, int height);
// No pixel of the rectangle brighter than a step or two above black.
bool AllBlack(const Image& image, int left, int top, int width, int height);
// Gold and orange: red leads, green well above blue. Neither the red stripes (green about as low
// as blue), the grey ones, the sky by day nor the clock's grey pass.
bool Gold(Rgb c);
// Redder than blue, highlights included: the grey metal blends additively over a blue sky and
// never is.
bool Red(Rgb c);

// Where points land in a width x height picture drawn through a camera (pixels, y down).
class FlagView {
 public:
  // starsPosition: where the node holding the flag stands in the world.
  FlagView(const TGLCamera& camera, const TAffineVector& starsPosition, int width, int height);
  // The saver's camera as a frame log reports it: aimed at the origin from eye, the stored up
  // (0, 1, 0), with the given focal length.
  static FlagView FromEye(const TAffineVector& eye, float focalLength, int width, int height);

  Pixel Project(const TAffineVector& world) const;
  // A point in the frame of the node holding the stars and stripes.
  Pixel ProjectFlagPoint(const TAffineVector& flagPoint) const { return Project(flagPoint + starsPosition_); }

 private:
  TMatrix view_;
  float nearPlane_;
  TAffineVector starsPosition_;
  int width_, height_;
};

// At least minimumInside gold pixels inside the canton's box in the picture, none outside it.
::testing::AssertionResult GoldOnlyInCanton(const Image& shot, const FlagView& view, int minimumInside);
// Along the right-hand part of each of the 13 stripes: a clear majority of red samples on the odd
// ones, few on the even ones.
::testing::AssertionResult StripesAlternate(const Image& shot, const FlagView& view);
// The clock's grey glyphs along the line rising at 30 degrees from its anchor (5, 50) near the
// top-left corner, and hardly any grey elsewhere in that corner.
::testing::AssertionResult ClockRisesFromItsAnchor(const Image& shot);
// A full-screen picture of a live run, checked where the camera of the frame it shows (the frame
// log's line) puts things: gold in the canton alone, the stripes alternating, the clock rising.
::testing::AssertionResult FullScreenFlagSeenFrom(const Image& shot, const FrameLine& frame);
// The same for one monitor's picture of a window across several: the camera of the frame with the
// lens for that picture's width.
::testing::AssertionResult MonitorFlagSeenFrom(const Image& picture, const FrameLine& frame);

// Whether shot agrees with reference within what two renderers of the same scene differ by, the
// pixels of the corner left out (the clock's: it shows the time of the run) aside. Mesa's
// llvmpipe differs slightly between versions and vector widths in edge coverage and mipmap
// rounding: a few pixels along edges may differ widely, the rest by a step or two. The thresholds
// (a mean difference under 2 of 255, under 1 % of the pixels off by more than 48) allow that and
// still catch a moved, missing or recoloured part of the scene (a stripe out of place changes
// thousands of pixels by far more). The message gives the measures either way.
struct PictureCorner {
  int width = 0;
  int height = 0;
};
::testing::AssertionResult AgreesWithReference(const Image& shot, const Image& reference, PictureCorner leftOut);
