#include "platform/app/fltk/HostWindow.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

namespace {

// Exposure and structure only: key and pointer events then propagate to the host's window, and
// no ButtonPress selection of ours stands in the host's way. No cursor of our own either: the
// host's shows (or stays hidden) over our windows.
void LeaveInputToHost(Fl_Window& window) {
  if (fl_xid(&window) != 0) {
    XSelectInput(fl_display, fl_xid(&window), ExposureMask | StructureNotifyMask);
    XUndefineCursor(fl_display, fl_xid(&window));
  }
  for (int i = 0; i < window.children(); ++i) {
    if (Fl_Window* sub = window.child(i)->as_window()) LeaveInputToHost(*sub);
  }
}

}  // namespace

THostWindow::THostWindow(Fl_Window& window, unsigned long host) : window_(window), host_(host) {
  LeaveInputToHost(window_);
  XFlush(fl_display);
  Fl::add_system_handler(Event, this);
}

THostWindow::~THostWindow() { Fl::remove_system_handler(Event); }

int THostWindow::Event(void* event, void* self) {
  const auto& xevent = *static_cast<const XEvent*>(event);
  auto& follower = *static_cast<THostWindow*>(self);
  if (xevent.type == ConfigureNotify && xevent.xconfigure.window == follower.host_) {
    const XConfigureEvent& configure = xevent.xconfigure;
    if (configure.width != follower.window_.w() || configure.height != follower.window_.h()) {
      follower.window_.resize(0, 0, configure.width, configure.height);
    }
  }
  return 0;
}
