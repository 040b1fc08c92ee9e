// velmora-meshinfo FILE: loads a model the way the saver does and prints a JSON summary.
#include <cstdio>

#include "tools/meshinfo/MeshInfo.h"

int main(int argc, char** argv) { return PrintMeshInfoRun(RunMeshInfo(argc, argv), stdout, stderr); }
