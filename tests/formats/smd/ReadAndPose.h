#pragma once
// Reading SMD text into an actor the way the byte sweep and the fuzzer do, posing it at every
// frame afterwards.
#include <string>

#include "mesh/MeshModel.h"

// Reads data into actor (added to its model when add is set, else loaded) and, when that
// worked, poses every skeleton frame. Returns the text of a clean EMeshError, "" without one;
// anything else escapes.
std::string ReadAndPose(TAnimatedModel& actor, const std::string& data, bool add);
