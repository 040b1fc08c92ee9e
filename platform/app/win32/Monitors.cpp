/*
 * Lists each desktop monitor's rectangle: EnumDisplayMonitors calls AddMonitor once per monitor,
 * which appends to the vector passed through LPARAM.
 */
#include "platform/app/Monitors.h"

#include <windows.h>

namespace {

BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT rect, LPARAM list) {
  reinterpret_cast<std::vector<TBounds>*>(list)->push_back(
      {rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top});
  // TRUE keeps the enumeration going to the next monitor.
  return TRUE;
}

}  // namespace

std::vector<TBounds> DesktopMonitors() {
  std::vector<TBounds> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}
