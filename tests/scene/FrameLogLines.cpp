/*
 * Reads a frame log back line by line, turning each line whose fields all parse into a FrameLine.
 */
#include "tests/scene/FrameLogLines.h"

#include <fstream>
#include <sstream>

std::vector<FrameLine> ReadFrameLog(const std::string& path) {
  std::ifstream in(path);
  std::vector<FrameLine> lines;
  for (std::string text; std::getline(in, text);) {
    std::istringstream fields(text);
    std::string word;
    FrameLine line;
    // Labels between the numbers land in word and are dropped; a line cut short fails the whole
    // chain and is skipped.
    if (fields >> word >> line.frame >> line.wall >> word >> line.distance >> word >> line.focal >> word >>
        line.camera.x >> line.camera.y >> line.camera.z >> word >> line.eye.x >> line.eye.y >> line.eye.z >> word >>
        line.time >> word >> line.glyphs >> word >> line.replacements)
      lines.push_back(line);
  }
  return lines;
}
