// The floor for a frame of the saver on this display: a GL window like the saver's viewer (FLTK,
// double-buffered, no wait for the vertical retrace) that clears, draws one textured quad over
// the whole window and swaps, as fast as it can. Prints the median frame time.
// Usage: velmora-frame-floor WIDTH HEIGHT FRAMES
#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/viewer/fltk/VerticalSync.h"

namespace {

using Clock = std::chrono::steady_clock;

class FloorWindow : public Fl_Gl_Window {
 public:
  FloorWindow(int width, int height, int frames) : Fl_Gl_Window(0, 0, width, height, "floor"), frames_(frames) {
    mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
    border(0);
  }

  void draw() override {
    if (!context_valid()) Prepare();
    glViewport(0, 0, w(), h());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(-1, -1);
    glTexCoord2f(1, 0), glVertex2f(1, -1);
    glTexCoord2f(1, 1), glVertex2f(1, 1);
    glTexCoord2f(0, 1), glVertex2f(-1, 1);
    glEnd();
    const Clock::time_point now = Clock::now();
    if (last_ != Clock::time_point{}) times_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
    last_ = now;
  }

  bool Done() const { return static_cast<int>(times_.size()) >= frames_; }
  double Median() {
    std::sort(times_.begin(), times_.end());
    return times_[times_.size() / 2];
  }

 private:
  void Prepare() {
    DisableVerticalSync(*this);
    std::vector<unsigned char> pixels(256 * 256 * 3);
    for (std::size_t index = 0; index < pixels.size(); ++index) pixels[index] = static_cast<unsigned char>(index * 7);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glEnable(GL_TEXTURE_2D);
  }

  int frames_;
  Clock::time_point last_{};
  std::vector<double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: velmora-frame-floor WIDTH HEIGHT FRAMES\n");
    return 2;
  }
  FloorWindow window(std::atoi(argv[1]), std::atoi(argv[2]), std::max(2, std::atoi(argv[3])));
  window.show();
  while (!window.Done() && Fl::first_window() != nullptr) {
    window.redraw();
    Fl::wait(0);
  }
  std::printf("%.3f\n", window.Median());
  return 0;
}
