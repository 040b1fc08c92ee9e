/*
 * Loads or adds SMD text to an animated model through a stream named sweep.smd. It then sets and
 * poses each skeleton frame in turn, and returns an EMeshError's message or "".
 */
#include "tests/formats/smd/ReadAndPose.h"

#include <sstream>

#include "formats/RegisterMeshFormats.h"
#include "mesh/MeshErrors.h"
#include "mesh/MeshModel.h"

std::string ReadAndPose(TAnimatedModel& actor, const std::string& data, bool add) {
  RegisterMeshFormats();
  try {
    std::istringstream stream(data);
    if (add) {
      actor.AddMeshStream("sweep.smd", stream);
    } else {
      actor.LoadMeshStream("sweep.smd", stream);
    }
    for (const TSkeletonFrame& frame : actor.Skeleton().Frames) {
      actor.Skeleton().SetCurrentFrame(frame);
      actor.Skeleton().PoseMeshes(true);
    }
  } catch (const EMeshError& error) {
    return error.what();
  }
  return "";
}
