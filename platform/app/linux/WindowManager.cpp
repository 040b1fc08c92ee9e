#include "platform/app/linux/WindowManager.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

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
