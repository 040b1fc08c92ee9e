#pragma once
// Running velmora-meshinfo in the test process: a file written to the test's temporary folder,
// and the tool's exit status and output.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tools/meshinfo/MeshInfo.h"

// Writes text (any bytes) to name in the temporary folder; returns the path.
inline std::string WriteFile(const std::string& name, const std::string& text) {
  std::string path = ::testing::TempDir() + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The tool with these arguments after its name.
inline MeshInfoRun RunTool(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "velmora-meshinfo");
  return RunMeshInfo(static_cast<int>(arguments.size()), arguments.data());
}
