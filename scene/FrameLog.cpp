#include "scene/FrameLog.h"

#include <chrono>
#include <cstdlib>

#include "glscene/math/VectorGeometry.h"

TFrameLog::TFrameLog() {
  const char* path = std::getenv("VELMORA_FRAME_LOG");
  if (path == nullptr || *path == '\0') return;
  file_.reset(std::fopen(path, "a"));
  if (!file_) std::fprintf(stderr, "velmora: cannot write the frame log \"%s\"\n", path);
}

void TFrameLog::Record(TFlagScene& scene, double newTime) {
  if (!file_) return;
  const std::chrono::duration<double> wall = std::chrono::system_clock::now().time_since_epoch();
  const TAffineVector& eye = scene.Camera.Position();
  const TAffineVector absolute = scene.Camera.AbsolutePosition();
  const float distance = VectorLength(absolute - scene.Space.AbsolutePosition());
  std::fprintf(file_.get(), "frame %ld %.6f distance %.6f focal %.4f camera %.5f %.5f %.5f eye %.5f %.5f %.5f time %.6f\n",
               ++frames_, wall.count(), distance, scene.Camera.FocalLength(), eye.x, eye.y, eye.z, absolute.x,
               absolute.y, absolute.z, newTime);
  std::fflush(file_.get());
}
