/*
 * Finds the smallest rectangle that holds every monitor, in screen pixels.
 */
#include "platform/app/Monitors.h"

#include <algorithm>

TBounds DesktopBounds(const std::vector<TBounds>& monitors) {
  if (monitors.empty()) return {};
  // Starting from the first monitor keeps the origin out of the result: a single monitor at
  // {100,0,800,600} gives exactly that rectangle, not one stretched to 0.
  int left = monitors.front().left, top = monitors.front().top;
  int right = left + monitors.front().width, bottom = top + monitors.front().height;
  for (const TBounds& monitor : monitors) {
    left = std::min(left, monitor.left);
    top = std::min(top, monitor.top);
    right = std::max(right, monitor.left + monitor.width);
    bottom = std::max(bottom, monitor.top + monitor.height);
  }
  return {left, top, right - left, bottom - top};
}
