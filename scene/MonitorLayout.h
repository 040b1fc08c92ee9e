#pragma once
// The full-screen run across a desktop of several monitors: one window over the smallest
// rectangle that holds them all, and in it one picture of the scene per monitor, each with the
// camera's lens for its own width, so that every monitor shows the whole view at its own aspect
// ratio and nothing is split across a bezel or stretched.
#include <vector>

#include "platform/app/Control.h"

struct TMonitorPicture {
  TBounds bounds;  // in the window's pixels, from its top-left corner
  float focalLength = 0;
};

struct TMonitorLayout {
  TBounds window;  // desktop pixels (negative left of or above the primary monitor)
  std::vector<TMonitorPicture> pictures;
};

// monitors: desktop pixels, in the system's order. Empty ones are left out, and so is a monitor
// that lies wholly within another (a mirrored one): it shows that one's picture. No monitors: an
// empty layout.
TMonitorLayout LayOutMonitors(const std::vector<TBounds>& monitors);
