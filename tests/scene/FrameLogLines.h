#pragma once
// The saver's frame log (VELMORA_FRAME_LOG) read back: one line per step of the frame driver.
#include <string>
#include <vector>

#include "glscene/math/VectorTypes.h"

struct FrameLine {
  long frame = 0;
  double wall = 0;  // seconds since 1970
  double distance = 0, focal = 0;
  TAffineVector camera;  // in the rig's frame
  TAffineVector eye;     // the camera in the world
  double time = 0;       // the step's time since the frame driver started
  int glyphs = 0;        // the user's text's glyphs with ink
  int replacements = 0;  // how many of them stand in for characters no font has
};

// Every complete line of the file, in order; none when it is missing. A line still being written
// is left out.
std::vector<FrameLine> ReadFrameLog(const std::string& path);
