// Program entry. Until the run modes arrive the program only identifies itself or, with
// --snapshot FILE.png [--size WxH], renders one frame of its (still empty) scene offscreen.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "platform/gl/OffscreenContext.h"
#include "platform/image/Image.h"
#include "platform/scene/GLSceneBuffer.h"

namespace {

struct SnapshotRequest {
  std::string file;
  int width = 1280;
  int height = 720;
};

bool ParseSize(const char* text, SnapshotRequest& request) {
  char extra = 0;
  return std::sscanf(text, "%dx%d%c", &request.width, &request.height, &extra) == 2 && request.width > 0 &&
         request.height > 0 && request.width <= 8192 && request.height <= 8192;
}

void WriteSnapshot(const SnapshotRequest& request) {
  OffscreenGLContext context(request.width, request.height);
  TGLScene scene;
  TGLCamera& camera = scene.Objects().AddNewChild<TGLCamera>();
  TGLSceneBuffer buffer(scene, &camera);
  buffer.Render(request.width, request.height);
  WritePngFile(request.file, context.ReadPixels());
}

}  // namespace

int main(int argc, char** argv) {
  SnapshotRequest request;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--snapshot") == 0 && i + 1 < argc) {
      request.file = argv[++i];
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      if (!ParseSize(argv[++i], request)) {
        std::fprintf(stderr, "velmora: --size wants WIDTHxHEIGHT (1 to 8192 each), got \"%s\"\n", argv[i]);
        return 2;
      }
    }
  }
  if (request.file.empty()) {
    std::printf("Velmora %s\n", VELMORA_VERSION);
    return 0;
  }
  try {
    WriteSnapshot(request);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velmora: %s\n", error.what());
    return 1;
  }
  return 0;
}
