#pragma once
// A window of ours that lives inside another program's window (a screen-saver host's) as the
// host sees fit: it follows the host window's size, and leaves the keyboard and the mouse to the
// host. Nothing is set on the host's window; only its structure events are watched.
class Fl_Window;

class THostWindow {
 public:
  // window: shown already inside host (see ShowInside). Gives up the window's
  // (and its subwindows') key and pointer events and its cursor to the host, then resizes
  // window whenever host changes size. One object at a time; stops following when it goes away.
  THostWindow(Fl_Window& window, unsigned long host);
  ~THostWindow();
  THostWindow(const THostWindow&) = delete;
  THostWindow& operator=(const THostWindow&) = delete;

 private:
  static int Event(void* event, void* self);

  Fl_Window& window_;
  unsigned long host_;
};
