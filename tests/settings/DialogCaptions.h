#pragma once
// The settings dialog's captions seen on the screen at two densities: at 96 dpi, where its layout
// shows as designed, and at a denser one, where each caption must be the same text grown by the
// density. A caption cut by a control that did not grow with its font, a font that did not grow,
// or a control left at its designed place all show as ink of another size, or none, where the
// caption should stand.
#include <gtest/gtest.h>

#include <string>

#include "EndToEnd.h"
#include "platform/image/Image.h"

namespace dialog_captions {

// The dialog's client size at 96 dpi.
constexpr int kDesignedWidth = 442, kDesignedHeight = 387;

// Where each caption stands at 96 dpi, in client pixels, with nothing else dark inside: the
// banner's first line (the home page or the program's name) up to the banner's inner edge, the
// start of the group box's caption (the frame's line, dark on Linux, runs on from its end), the
// edit box's caption, and inside the buttons' borders, their captions.
struct Caption {
  const char* name;
  e2e::Geometry designed;
};
inline constexpr Caption kCaptions[] = {
    {"banner line", {150, 18, 287, 16}},   // the label at (286, 18), to the banner's inner edge
    {"Settings", {10, 154, 40, 14}},       // the group box at (7, 154)
    {"Your 3D text", {13, 176, 180, 17}},  // the label at (15, 178), above the edit box
    {"Save", {354, 195, 69, 19}},          // the button at (351, 192), 75 x 25
    {"Close", {192, 351, 69, 19}},         // the button at (189, 348), 75 x 25
};
// Darker than the banner's gradient and the frames' shadows: the captions' black and navy.
constexpr int kInk = 90;

inline e2e::Geometry Scaled(const e2e::Geometry& designed, int dpi) {
  return {designed.x * dpi / 96, designed.y * dpi / 96, designed.width * dpi / 96, designed.height * dpi / 96};
}

// Each caption's ink at dpi is its ink at 96 dpi grown by dpi / 96 in width and height, within
// what hinting a face at another size changes (a sixth); both pictures are of the client area.
inline ::testing::AssertionResult CaptionsGrew(const Image& at96, const Image& dense, int dpi) {
  const double growth = dpi / 96.0;
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  for (const Caption& caption : kCaptions) {
    const e2e::Geometry designed = e2e::InkBox(at96, caption.designed, kInk);
    const e2e::Geometry grown = e2e::InkBox(dense, Scaled(caption.designed, dpi), kInk);
    const auto near = [growth](int seen, int before) {
      return seen >= before * growth * 5 / 6 && seen <= before * growth * 7 / 6;
    };
    if (designed.width > 0 && near(grown.width, designed.width) && near(grown.height, designed.height)) continue;
    if (result) result = ::testing::AssertionFailure();
    result << caption.name << ": ink " << designed.width << "x" << designed.height << " at 96 dpi, " << grown.width
           << "x" << grown.height << " at " << dpi << " dpi; ";
  }
  return result;
}

}  // namespace dialog_captions
