#pragma once
// The files the 3DS benchmarks read: every 3DS file of the shared corpus, largest first (when it is
// there; said on stderr when not) and a generated grid file of 4 meshes x 32,768 faces, written
// once to the temp folder.
#include <string>
#include <vector>

namespace bench3ds {
std::vector<std::string> BenchmarkFiles();
}
