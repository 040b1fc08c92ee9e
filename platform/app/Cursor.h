#pragma once
// The mouse cursor's display count, the way the system kept it: the cursor shows while the count
// is 0 or more. Starts at 0. Applies to every window of the process.

// Adds 1 (show) or -1 (hide) and returns the new count.
int ShowCursor(bool show);
bool CursorHidden();

struct TPoint {
  int x = 0, y = 0;
};
// Where the pointer is, in screen pixels.
TPoint CursorPos();
