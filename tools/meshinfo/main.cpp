// velmora-meshinfo FILE: loads a model the way the saver does and prints a JSON summary.
#include <iostream>

#include "tools/meshinfo/MeshInfo.h"

int main(int argc, char** argv) { return RunMeshInfo(argc, argv, std::cout, std::cerr); }
