/*
 * Looks up the GLX swap-interval extension at run time and, when it exists, sets the window's
 * interval to 0.
 */
#include "platform/viewer/fltk/VerticalSync.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <GL/glx.h>

void DisableVerticalSync(Fl_Window& window) {
  using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
  const auto setInterval =
      reinterpret_cast<SwapIntervalExt>(glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
  if (setInterval != nullptr) setInterval(fl_display, fl_xid(&window), 0);
}
