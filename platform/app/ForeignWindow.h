#pragma once
// Windows of other programs, named by the number the system gives a window (kForeignWindowIdName
// says what it is called here): the preview host's window.
//
// A backend provides the size query, the desktop's own window, whether a window is this process's,
// the name and whether hosted runs are offered.
#include <optional>

struct ForeignWindowSize {
  int width = 0;
  int height = 0;
};

// The size of window id (the area a child window of it may cover), or none when id is 0 or names
// no window.
std::optional<ForeignWindowSize> QueryForeignWindow(unsigned long id);
// The window that holds the whole desktop (the root window of an X screen, the desktop window).
unsigned long DesktopWindowId();
// Whether id is one of this process's windows (on X: an id of this client's range).
bool OwnWindow(unsigned long id);

// How a command line names such a window here, for messages: "an X window id", "a window handle".
extern const char* const kForeignWindowIdName;
// Whether runs inside a host's window on request (--root, --window-id: how the XScreenSaver family
// starts a saver) exist here; Windows has its hosts ask for a preview with /p instead.
extern const bool kHostedRunsOffered;
