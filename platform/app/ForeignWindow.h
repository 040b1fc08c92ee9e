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

// How a command line names such a window here, for messages: "an X window id", "a window handle".
extern const char* const kForeignWindowIdName;
// Whether runs inside a host's window on request (--root, --window-id: how the XScreenSaver family
// starts a saver) exist here; Windows has its hosts ask for a preview with /p instead.
extern const bool kHostedRunsOffered;
