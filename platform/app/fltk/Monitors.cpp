#include "platform/app/Monitors.h"

#include <FL/Fl.H>

// FLTK asks Xinerama, which the X server answers from RandR's monitors where it has them.
std::vector<TBounds> DesktopMonitors() {
  std::vector<TBounds> monitors;
  for (int k = 0; k < Fl::screen_count(); ++k) {
    TBounds monitor;
    Fl::screen_xywh(monitor.left, monitor.top, monitor.width, monitor.height, k);
    monitors.push_back(monitor);
  }
  return monitors;
}
