/*
 * Turns the monitor rectangles into one picture per monitor that shows something of its own. Empty
 * monitors and monitors lying within another are dropped. Each remaining monitor is placed
 * relative to the corner of DesktopBounds of those kept, with a focal length for its own width.
 */
#include "scene/MonitorLayout.h"

#include <algorithm>

#include "platform/app/Monitors.h"
#include "scene/FlagScene.h"

namespace {

bool Contains(const TBounds& outer, const TBounds& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width &&
         inner.top + inner.height <= outer.top + outer.height;
}

bool Empty(const TBounds& monitor) { return monitor.width <= 0 || monitor.height <= 0; }

// A monitor within another mirrors part of it; of two equal ones the first stays.
bool Mirrors(std::size_t index, const std::vector<TBounds>& monitors) {
  for (std::size_t k = 0; k < monitors.size(); ++k) {
    // Each non-empty monitor that contains this one is checked for mirroring.
    if (k == index || Empty(monitors[k]) || !Contains(monitors[k], monitors[index])) continue;
    const bool equal = Contains(monitors[index], monitors[k]);
    // A monitor inside a larger one always mirrors. For example, with two identical 1920x1080
    // monitors at (0,0), index 1 finds k = 0 equal and earlier and is dropped, while index 0 finds
    // k = 1 equal but later and stays.
    if (!equal || k < index) return true;
  }
  return false;
}

std::vector<TBounds> ShownMonitors(const std::vector<TBounds>& monitors) {
  std::vector<TBounds> shown;
  for (std::size_t k = 0; k < monitors.size(); ++k) {
    if (!Empty(monitors[k]) && !Mirrors(k, monitors)) shown.push_back(monitors[k]);
  }
  return shown;
}

}  // namespace

TMonitorLayout LayOutMonitors(const std::vector<TBounds>& monitors) {
  const std::vector<TBounds> shown = ShownMonitors(monitors);
  // When every monitor is empty, the layout has no pictures.
  if (shown.empty()) return {};
  TMonitorLayout layout{DesktopBounds(shown), {}};
  for (const TBounds& monitor : shown) {
    // For example, with the kept bounds starting at x = −1280, a monitor at x = −1280 gets left =
    // 0.
    const TBounds bounds{monitor.left - layout.window.left, monitor.top - layout.window.top, monitor.width, monitor.height};
    layout.pictures.push_back({bounds, FocalLengthForWidth(monitor.width)});
  }
  return layout;
}
