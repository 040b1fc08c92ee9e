#pragma once
// What every model a reader leaves behind must satisfy, load error or not: indices inside their
// lists, weights naming bones, frames with matching lists. Used by the byte sweep and the fuzzer.
#include <string>

#include "mesh/GLActor.h"

// The first broken rule, or "" for a sound model.
std::string ModelProblem(TGLBaseMesh& mesh);

// Reads data into actor (added to its model when add is set, else loaded) and, when that
// worked, poses every skeleton frame. Returns the text of a clean EMeshError, "" without one;
// anything else escapes.
std::string ReadAndPose(TGLActor& actor, const std::string& data, bool add);
