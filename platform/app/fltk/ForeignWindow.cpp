#include "platform/app/ForeignWindow.h"

// Fl_X, FLTK's record of a window's X window, so that a window can be made inside another
// program's window and then handed to FLTK.
#define FL_INTERNALS
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <cstdio>

#include "platform/app/Application.h"
#include "platform/app/fltk/ForeignWindowX11.h"

// Sections: looking at other programs' windows; living inside one.

namespace {

bool badWindow = false;

int NoteBadWindow(Display*, XErrorEvent*) {
  badWindow = true;
  return 0;
}

// The server hands the ids of a client that went away to the next one: a host's window destroyed
// just before this process connected may leave its id naming a window of ours. An id in our own
// range is never another program's. (Xlib shows the range only as private fields of the display,
// which Xlibint.h names resource_base and resource_mask.)
bool OurOwnId(unsigned long id) {
  const auto* display = reinterpret_cast<_XPrivDisplay>(fl_display);
  return (id & ~display->private4) == display->private3;
}

}  // namespace

std::optional<ForeignWindowSize> QueryForeignWindow(unsigned long id) {
  if (id == 0) return std::nullopt;
  fl_open_display();
  if (OurOwnId(id)) return std::nullopt;
  XSync(fl_display, False);
  badWindow = false;
  auto* previous = XSetErrorHandler(NoteBadWindow);
  XWindowAttributes attributes{};
  const Status status = XGetWindowAttributes(fl_display, static_cast<Window>(id), &attributes);
  XSync(fl_display, False);
  XSetErrorHandler(previous);
  if (status == 0 || badWindow) return std::nullopt;
  return ForeignWindowSize{attributes.width, attributes.height};
}

unsigned long DesktopWindowId() {
  fl_open_display();
  return RootWindow(fl_display, fl_screen);
}

bool OwnWindow(unsigned long id) {
  fl_open_display();
  return OurOwnId(id);
}

const char* const kForeignWindowIdName = "an X window id";
const bool kHostedRunsOffered = true;

// --- living inside another program's window

namespace {

bool hostGone = false;
bool shownInside = false;

// The host's window may be destroyed at any moment, and ours inside it with it; every request on
// them then fails. Those failures end the run quietly, as the host's going does. (Extension
// requests, 128 and up, are GL's drawing into the vanished window.)
int HandleErrorInsideHost(Display* display, XErrorEvent* error) {
  const bool windowGone = error->error_code == BadWindow || error->error_code == BadDrawable || error->request_code >= 128;
  if (windowGone) {
    hostGone = true;
    Application().Terminate();
    return 0;
  }
  char text[160] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "velmora: the X server refused request %d: %s\n", error->request_code, text);
  return 0;
}

// FLTK's own mask for a top-level window: our window stands for one inside the host.
constexpr long kEventMask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | KeymapStateMask |
                            FocusChangeMask | ButtonPressMask | ButtonReleaseMask | EnterWindowMask |
                            LeaveWindowMask | PointerMotionMask;

// Override-redirect matters only where the parent is the root window (--root without a host's
// window): no window manager frames or moves a window that stands for the root.
Window CreateInside(const Fl_Window& window, Window parent) {
  XSetWindowAttributes attributes{};
  attributes.event_mask = kEventMask;
  attributes.colormap = fl_colormap;
  attributes.border_pixel = 0;
  attributes.bit_gravity = 0;
  attributes.override_redirect = True;
  const unsigned long mask = CWEventMask | CWColormap | CWBorderPixel | CWBitGravity | CWOverrideRedirect;
  return XCreateWindow(fl_display, parent, 0, 0, window.w(), window.h(), 0, fl_visual->depth, InputOutput,
                       fl_visual->visual, mask, &attributes);
}

// Added to what this client already selects there: the root window carries FLTK's own selection.
void FollowStructure(Window parent) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(fl_display, parent, &attributes);
  XSelectInput(fl_display, parent, attributes.your_event_mask | StructureNotifyMask);
}

// What FLTK does once it has made a window's X window: its subwindows are made inside it, then it
// is mapped and drawn.
void AdoptAndMap(Fl_Window& window, Window xid) {
  Fl_X::set_xid(&window, xid);
  window.labeltype(FL_NO_LABEL);
  window.set_visible();
  const int event = Fl::e_number;
  window.handle(Fl::e_number = FL_SHOW);
  Fl::e_number = event;
  XMapWindow(fl_display, xid);
  window.redraw();
}

}  // namespace

bool ShowInside(Fl_Window& window, unsigned long parent) {
  fl_open_display();
  XSetErrorHandler(HandleErrorInsideHost);
  hostGone = false;
  shownInside = true;
  const Window xid = CreateInside(window, static_cast<Window>(parent));
  FollowStructure(static_cast<Window>(parent));
  XSync(fl_display, False);
  if (hostGone) {
    XDestroyWindow(fl_display, xid);
    XSync(fl_display, False);
    return false;
  }
  AdoptAndMap(window, xid);
  XFlush(fl_display);
  return true;
}

bool InsideForeignWindow() { return shownInside; }

// An error about the window reaches HandleErrorInsideHost, which notes the host gone.
bool StillThere(const Fl_Window& window) {
  if (hostGone || fl_xid(&window) == 0) return false;
  XWindowAttributes attributes{};
  const Status status = XGetWindowAttributes(fl_display, fl_xid(&window), &attributes);
  if (status == 0 && !hostGone) {
    hostGone = true;
    Application().Terminate();
  }
  return !hostGone;
}
