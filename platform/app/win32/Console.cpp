#include "platform/app/Console.h"

#include <windows.h>

#include <cstdio>

namespace {

// A graphical program started from a console has no standard handles; one started with its output
// redirected has them, and keeps them.
bool LeadsSomewhere(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

// The parent's prompt may come back before these lines appear: the console does not wait for a
// graphical program.
void ReachParentConsole() {
  const bool output = LeadsSomewhere(STD_OUTPUT_HANDLE);
  const bool error = LeadsSomewhere(STD_ERROR_HANDLE);
  if ((output && error) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!output) std::freopen("CONOUT$", "w", stdout);
  if (!error) std::freopen("CONOUT$", "w", stderr);
}
