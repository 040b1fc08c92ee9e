#include "platform/app/Cursor.h"

#include <windows.h>

namespace {

// The system keeps the count; this is what it last said.
int displayCount = 0;

}  // namespace

int ShowCursor(bool show) {
  displayCount = ::ShowCursor(show ? TRUE : FALSE);
  return displayCount;
}

bool CursorHidden() { return displayCount < 0; }

TPoint CursorPos() {
  POINT point{};
  GetCursorPos(&point);
  return {point.x, point.y};
}
