#pragma once
// The window a hosted run draws into, found before the main window is made.
#include "saver/RunOptions.h"

// Puts the host's window (HostWindowId: --window-id, else XSCREENSAVER_WINDOW, else the root
// window) into options.windowId. False, with a message on stderr, when the value names no
// window id or no window exists by that id.
bool ResolveHostWindow(TRunOptions& options);
