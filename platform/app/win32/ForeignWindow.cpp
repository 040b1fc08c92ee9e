/*
 * Looks up windows named by a numeric id: a live window's client size, the desktop's id, and
 * whether a window belongs to this process.
 */
#include "platform/app/ForeignWindow.h"

#include "platform/app/win32/Native.h"

std::optional<ForeignWindowSize> QueryForeignWindow(unsigned long id) {
  if (id == 0) return std::nullopt;
  HWND window = HandleFromId(id);
  RECT client{};
  // Client rectangles start at 0,0, so right and bottom are the width and height.
  if (!IsWindow(window) || !GetClientRect(window, &client)) return std::nullopt;
  return ForeignWindowSize{client.right, client.bottom};
}

unsigned long DesktopWindowId() { return IdFromHandle(GetDesktopWindow()); }

bool OwnWindow(unsigned long id) {
  DWORD process = 0;
  return id != 0 && GetWindowThreadProcessId(HandleFromId(id), &process) != 0 && process == GetCurrentProcessId();
}

const char* const kForeignWindowIdName = "a window handle";
const bool kHostedRunsOffered = false;
