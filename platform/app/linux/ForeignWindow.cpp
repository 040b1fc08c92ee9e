/*
 * Reads and uses other programs' X11 windows over FLTK's display connection. QueryForeignWindow
 * returns a window's size, or nothing when the id is 0 or the window is not there. It installs its
 * own error handler for the time of the request so that a bad id sets a flag.
 */
#include "platform/app/ForeignWindow.h"
#include "platform/app/linux/ForeignWindowX11.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

namespace {

bool badWindow = false;

int NoteBadWindow(Display*, XErrorEvent*) {
  badWindow = true;
  return 0;
}

}  // namespace

std::optional<ForeignWindowSize> QueryForeignWindow(unsigned long id) {
  if (id == 0) return std::nullopt;
  fl_open_display();
  // Sends the requests already queued first, so that their errors come in before the handler is
  // swapped.
  XSync(fl_display, False);
  badWindow = false;
  auto* previous = XSetErrorHandler(NoteBadWindow);
  XWindowAttributes attributes{};
  const Status status = XGetWindowAttributes(fl_display, static_cast<Window>(id), &attributes);
  // X reports errors after the fact; waiting here makes any error for this request reach
  // NoteBadWindow before the previous handler goes back.
  XSync(fl_display, False);
  XSetErrorHandler(previous);
  if (status == 0 || badWindow) return std::nullopt;
  return ForeignWindowSize{attributes.width, attributes.height};
}

unsigned long RootWindowId() {
  fl_open_display();
  return RootWindow(fl_display, fl_screen);
}

void ReparentInto(Fl_Window& window, unsigned long parent) {
  XReparentWindow(fl_display, fl_xid(&window), static_cast<Window>(parent), 0, 0);
  // Added to what this client already selects there: the root window carries FLTK's own selection.
  XWindowAttributes attributes{};
  XGetWindowAttributes(fl_display, static_cast<Window>(parent), &attributes);
  XSelectInput(fl_display, static_cast<Window>(parent), attributes.your_event_mask | StructureNotifyMask);
  XFlush(fl_display);
}
