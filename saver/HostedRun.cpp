/*
 * Settles a hosted run's window before the main window exists, falling back to the desktop's
 * window when neither --window-id nor the environment names one, and checks that the window
 * exists.
 */
#include "saver/HostedRun.h"

#include <cstdio>
#include <cstdlib>

#include "platform/app/ForeignWindow.h"

bool ResolveHostWindow(TRunOptions& options) {
  unsigned long host = 0;
  try {
    host = HostWindowId(options, std::getenv("XSCREENSAVER_WINDOW"));
  } catch (const ERunOptionsError& error) {
    std::fprintf(stderr, "velmora: %s\n", error.what());
    return false;
  }
  if (host == 0) host = DesktopWindowId();
  if (!QueryForeignWindow(host)) {
    std::fprintf(stderr, "velmora: no window 0x%lx to draw into\n", host);
    return false;
  }
  options.windowId = host;
  return true;
}
