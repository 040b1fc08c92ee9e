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
};

// Every complete line of the file, in order; none when it is missing. A line still being written
// is left out.
std::vector<FrameLine> ReadFrameLog(const std::string& path);
