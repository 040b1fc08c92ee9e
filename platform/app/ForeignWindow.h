#pragma once
// Windows of other programs, named by X window id (on Windows, by the window handle's number):
// the preview host's window.
#include <optional>

struct ForeignWindowSize {
  int width = 0;
  int height = 0;
};

// The size of window id (its client area on Windows), or none when id is 0 or names no window on
// the display.
std::optional<ForeignWindowSize> QueryForeignWindow(unsigned long id);
// The default screen's root window (opens the display); on Windows the desktop window.
unsigned long RootWindowId();
