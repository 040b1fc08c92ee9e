// The floor of a frame of the flag: the saver's own scene, with some of its parts hidden, drawn by
// the scene library into a plain GL window (FLTK, double-buffered, no wait for the vertical
// retrace) as fast as it can, one frame driver step a frame, until it is closed or killed. What is
// left out is what the saver adds around the scene: its window, host and pacing.
//   clear     - clears and swaps: nothing of the scene is drawn
//   sky       - the sky alone
//   sky+flag  - the sky and the flag, without the user's text and the clock
//   full      - the whole scene, as the saver builds it for a full-screen run
// Usage: velmora-flag-parts WIDTH HEIGHT clear|sky|sky+flag|full   (tools/bench-peers.sh)
#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "glscene/GLSceneBuffer.h"
#include "platform/gl/GLContext.h"
#include "platform/memory/FrameHeap.h"
#include "platform/viewer/fltk/VerticalSync.h"
#include "scene/FlagScene.h"

namespace {

enum class Parts { kClear, kSky, kSkyAndFlag, kFull };

std::optional<Parts> PartsNamed(const char* name) {
  if (std::strcmp(name, "clear") == 0) return Parts::kClear;
  if (std::strcmp(name, "sky") == 0) return Parts::kSky;
  if (std::strcmp(name, "sky+flag") == 0) return Parts::kSkyAndFlag;
  if (std::strcmp(name, "full") == 0) return Parts::kFull;
  return std::nullopt;
}

void HideAllBut(TFlagScene& flag, Parts parts) {
  flag.SKY.SetVisible(parts != Parts::kClear);
  flag.Space.SetVisible(parts == Parts::kSkyAndFlag || parts == Parts::kFull);
  flag.TextUser.SetVisible(parts == Parts::kFull);
  flag.TEXT.SetVisible(parts == Parts::kFull);
}

class PartsWindow : public Fl_Gl_Window {
 public:
  PartsWindow(int width, int height, TFlagScene& flag)
      : Fl_Gl_Window(0, 0, width, height, "flag parts"), flag_(flag), start_(std::chrono::steady_clock::now()) {
    mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
    border(0);
    TFlagScene::SetUpBuffer(buffer_);
    flag_.Resize(width);
  }

  void draw() override {
    if (!context_valid()) {
      contextId_ = NewGLContextId();
      DisableVerticalSync(*this);
    }
    SetCurrentGLContextId(contextId_);
    flag_.Progress(std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
    buffer_.Render(w(), h());
  }

 private:
  TFlagScene& flag_;
  TGLSceneBuffer buffer_{flag_.Scene1, &flag_.Camera};
  std::chrono::steady_clock::time_point start_;
  GLContextId contextId_ = 0;
};

int DrawUntilClosed(int width, int height, Parts parts) {
  TFlagScene flag(VELMORA_MODEL_DIR);
  flag.Loaded();
  flag.CompleteFullScreenScene(VELMORA_MODEL_DIR, std::nullopt, std::nullopt, [](const std::exception& error) {
    std::fprintf(stderr, "velmora-flag-parts: %s\n", error.what());
  });
  HideAllBut(flag, parts);
  PartsWindow window(width, height, flag);
  window.show();
  while (Fl::first_window() != nullptr) {
    window.redraw();
    Fl::wait(0);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Parts> parts = argc == 4 ? PartsNamed(argv[3]) : std::nullopt;
  const int width = argc == 4 ? std::atoi(argv[1]) : 0, height = argc == 4 ? std::atoi(argv[2]) : 0;
  if (!parts || width < 1 || height < 1) {
    std::fprintf(stderr, "usage: velmora-flag-parts WIDTH HEIGHT clear|sky|sky+flag|full\n");
    return 2;
  }
  KeepHeapAcrossFrames();
  try {
    return DrawUntilClosed(width, height, *parts);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velmora-flag-parts: %s\n", error.what());
    return 1;
  }
}
