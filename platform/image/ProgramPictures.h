#pragma once
// The pictures that ship with the program, by name ("banner.jpg"): on Linux the files of that
// name that the build lays beside the program, in folder (the program's own, or a test's); on
// Windows the RCDATA resources of that name built into the program's file, where folder plays no
// part, so that the program needs nothing beside it but its model files.
#include <cstdint>
#include <string>
#include <vector>

// The picture's bytes as stored. Throws ImageError naming the picture when there is none.
std::vector<std::uint8_t> ReadProgramPicture(const std::string& folder, const std::string& name);
