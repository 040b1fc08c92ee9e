#pragma once
// An optional record of the frames, for timing scripts and end-to-end tests: when the environment
// variable VELMORA_FRAME_LOG names a file, every step of the frame driver appends one line
//   frame N WALL_SECONDS distance D focal F camera X Y Z eye EX EY EZ time T glyphs G replacements R
// N counts from 1; WALL_SECONDS is the system's real-time clock (seconds since 1970, microsecond
// digits), so a script can subtract the moment it started the process; D is the camera's distance
// from its target, F its focal length, X Y Z its position in the rig's frame and EX EY EZ in the
// world's (with the target at the origin and the stored up, the eye alone fixes the view), T the
// step's time in seconds since the frame driver started, G the glyphs with ink that the user's
// text has built (blanks and characters not drawn yet do not count) and R how many of them stand
// in for a character no installed font has. Lines are flushed as written. Unset or empty: nothing is recorded. A file that cannot be opened is reported once
// on stderr and the run goes on without it.
#include <cstdio>
#include <memory>

#include "scene/FlagScene.h"

class TFrameLog {
 public:
  TFrameLog();
  // After the step at newTime (seconds) has moved the scene.
  void Record(TFlagScene& scene, double newTime);

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  long frames_ = 0;
};
