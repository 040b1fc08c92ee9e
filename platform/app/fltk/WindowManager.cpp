#include "platform/app/fltk/WindowManager.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

namespace {

void SendToRoot(Fl_Window& window, const char* messageType, long data0, long data1, long data2) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = fl_xid(&window);
  event.xclient.message_type = XInternAtom(fl_display, messageType, False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = data0;
  event.xclient.data.l[1] = data1;
  event.xclient.data.l[2] = data2;
  XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  XFlush(fl_display);
}

}  // namespace

void AskStayOnTop(Fl_Window& window) {
  constexpr long kAdd = 1;
  SendToRoot(window, "_NET_WM_STATE", kAdd, static_cast<long>(XInternAtom(fl_display, "_NET_WM_STATE_ABOVE", False)), 0);
}

void AskForFocus(Fl_Window& window) {
  // Source 2 ("pager"): the request stands for the user's wish; a window manager applies its
  // focus-stealing rules to requests from applications (source 1), and would refuse this one.
  constexpr long kSourcePager = 2;
  SendToRoot(window, "_NET_ACTIVE_WINDOW", kSourcePager, CurrentTime, 0);
}

void TakeFocusBack(Fl_Window& window) {
  if (!window.visible() || fl_xid(&window) == 0) return;
  AskForFocus(window);
  // The message box had the focus set on it; when it is destroyed the focus falls to the root
  // window, where keys no longer follow the pointer.
  if (window.override()) XSetInputFocus(fl_display, fl_xid(&window), RevertToPointerRoot, CurrentTime);
  window.take_focus();
}

void AskFrameButtons(Fl_Window& window, bool resizable, bool minimize, bool maximize) {
  if (minimize && maximize) return;
  constexpr long kFunctionsAndDecorations = 1 | 2;
  constexpr long kResize = 2, kMove = 4, kMinimize = 8, kMaximize = 16, kClose = 32;
  constexpr long kBorder = 2, kResizeHandles = 4, kTitle = 8, kMenu = 16, kMinimizeButton = 32, kMaximizeButton = 64;
  long functions = kMove | kClose;
  long decorations = kBorder | kTitle | kMenu;
  if (resizable) {
    functions |= kResize;
    decorations |= kResizeHandles;
  }
  if (minimize) {
    functions |= kMinimize;
    decorations |= kMinimizeButton;
  }
  if (maximize) {
    functions |= kMaximize;
    decorations |= kMaximizeButton;
  }
  const long hints[5] = {kFunctionsAndDecorations, functions, decorations, 0, 0};
  const Atom property = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
  const Window xid = fl_xid(&window);
  XChangeProperty(fl_display, xid, property, property, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints),
                  5);
  // Some window managers go by the window's type rather than these hints: a frame without a
  // minimise button is a dialog's.
  if (!minimize) {
    const Atom type = XInternAtom(fl_display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dialog = XInternAtom(fl_display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(fl_display, xid, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog), 1);
  }
  XFlush(fl_display);
}

namespace {

// The root's list of what the window manager supports; absent without one.
bool SupportedList(std::vector<Atom>& supported) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(fl_display, "_NET_SUPPORTED", False);
  if (XGetWindowProperty(fl_display, RootWindow(fl_display, fl_screen), property, 0, 4096, False, XA_ATOM, &type,
                         &format, &count, &after, &data) != Success || data == nullptr) {
    return false;
  }
  const auto* atoms = reinterpret_cast<const Atom*>(data);
  supported.assign(atoms, atoms + count);
  XFree(data);
  return type == XA_ATOM;
}

}  // namespace

bool WindowManagerRuns() {
  std::vector<Atom> supported;
  return SupportedList(supported);
}

bool WindowManagerSpansMonitors() {
  std::vector<Atom> supported;
  if (!SupportedList(supported)) return false;
  const Atom spanning = XInternAtom(fl_display, "_NET_WM_FULLSCREEN_MONITORS", False);
  return std::find(supported.begin(), supported.end(), spanning) != supported.end();
}

void GrabKeys(Fl_Window& window) {
  XGrabKeyboard(fl_display, fl_xid(&window), True, GrabModeAsync, GrabModeAsync, CurrentTime);
  XFlush(fl_display);
}
