/*
 * Asks the current context's driver for the swap-interval extension and sets the interval to 0;
 * without it, nothing happens.
 */
#include "platform/viewer/wgl/VerticalSync.h"

#include <windows.h>

void DisableVerticalSync() {
  using SwapIntervalExt = BOOL(WINAPI*)(int);
  const auto setInterval =
      reinterpret_cast<SwapIntervalExt>(reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT")));
  if (setInterval != nullptr) setInterval(0);
}
