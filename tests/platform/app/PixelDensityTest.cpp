// A form's designed pixels at the display's density: lengths, font heights and rectangles.
#include <gtest/gtest.h>

#include "platform/app/PixelDensity.h"

namespace {

TEST(PixelDensity, LengthsAndFontHeightsGrowByDpiOver96RoundedAwayFromZero) {
  const struct {
    int designed, dpi, scaled;
  } cases[] = {
      {442, 96, 442},  {442, 192, 884}, {442, 144, 663}, {387, 120, 484},  // 483.75
      {1, 144, 2},                                                         // 1.5: away from zero
      {-11, 192, -22}, {-11, 144, -17},                                    // -16.5: a font height
      {-13, 120, -16},                                                     // -16.25
      {0, 192, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ScaledLength(c.designed, c.dpi), c.scaled) << c.designed << " at " << c.dpi;
}

// Edges, not sizes: at 144 dpi a 1-pixel panel border and a 440-pixel panel beside it would
// each round up on their own and leave the panel a pixel wider than the form that holds it.
TEST(PixelDensity, RectanglesScaleTheirEdgesSoThatNeighboursStillMeet) {
  const struct {
    TBounds designed;
    int dpi;
    TBounds scaled;
  } cases[] = {
      {{1, 1, 440, 144}, 96, {1, 1, 440, 144}},       // as designed
      {{1, 1, 440, 144}, 192, {2, 2, 880, 288}},      // twice
      {{1, 1, 440, 144}, 144, {2, 2, 660, 216}},      // right edge 661.5 -> 662, not 2 + 660 rounded alone
      {{1, 145, 440, 241}, 144, {2, 218, 660, 361}},  // starts where the panel above ends
      {{0, 0, 442, 387}, 144, {0, 0, 663, 581}},
  };
  for (const auto& c : cases) {
    const TBounds scaled = ScaledBounds(c.designed, c.dpi);
    EXPECT_EQ(scaled.left, c.scaled.left);
    EXPECT_EQ(scaled.top, c.scaled.top);
    EXPECT_EQ(scaled.width, c.scaled.width);
    EXPECT_EQ(scaled.height, c.scaled.height);
  }
}

}  // namespace
